/* Loaded into the game with LD_PRELOAD by bench/pause_menu_save_frames.py: writes
 * the time of every buffer swap (one shown frame) to the file QP_SWAP_LOG names,
 * so the frames of the real program can be timed without changing it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
typedef void (*Swap)(void*, unsigned long);
static FILE* out;
void glXSwapBuffers(void* display, unsigned long drawable)
{
    static Swap real;
    if (!real)
        real = (Swap)dlsym(RTLD_NEXT, "glXSwapBuffers");
    real(display, drawable);
    if (!out) {
        const char* path = getenv("QP_SWAP_LOG");
        out = fopen(path ? path : "/tmp/swaps.txt", "w");
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(out, "%.6f\n", now.tv_sec + now.tv_nsec / 1e9);
    fflush(out);
}
