#pragma once

// How high the resident size of this process rises over a stretch of work: the
// kernel's own high-water mark (VmHWM in /proc/self/status), which writing "5"
// to /proc/self/clear_refs brings down to the resident size of the moment. It
// sees every page the process touches, the graphics driver's included, however
// briefly it was held.
class PeakMemory {
public:
    // Starts the stretch: the mark is reset and the resident size noted.
    PeakMemory();

    // False when the kernel would not reset the mark (the figures mean nothing then).
    bool available() const { return reset; }
    // The highest resident size since the start, above the resident size at the start (bytes).
    long riseSoFar() const;

private:
    static long statusKib(const char* field);

    bool reset = false;
    long startKib = 0;
};
