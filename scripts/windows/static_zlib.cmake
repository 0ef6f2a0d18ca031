# zlib goes into the Windows program too, for libpng: no Windows brings a
# zlib1.dll. FreeType, built without the system's zlib, carries its own copy of
# zlib's inflate in ftgzip (for gzip-compressed fonts) under zlib's own global
# names, which clash with the real zlib's when both are linked in. So SFML links
# a copy of the FreeType library, made here in the build folder, whose ftgzip
# keeps only FreeType's own names (FT_*) global: FreeType's inflate stays its own.
find_library(QP_STATIC_ZLIB NAMES libz.a REQUIRED)
set(ZLIB_LIBRARY ${QP_STATIC_ZLIB})
set(ZLIB_LIBRARY_RELEASE ${QP_STATIC_ZLIB})

find_library(QP_WIN_FREETYPE NAMES libfreetype.a REQUIRED)
set(QP_FREETYPE_COPY ${CMAKE_BINARY_DIR}/freetype-private-zlib)
if(NOT EXISTS ${QP_FREETYPE_COPY}/libfreetype.a OR ${QP_WIN_FREETYPE} IS_NEWER_THAN ${QP_FREETYPE_COPY}/libfreetype.a)
  file(REMOVE_RECURSE ${QP_FREETYPE_COPY})
  file(MAKE_DIRECTORY ${QP_FREETYPE_COPY})
  execute_process(COMMAND ${CMAKE_AR} x ${QP_WIN_FREETYPE} ftgzip.c.obj
                  WORKING_DIRECTORY ${QP_FREETYPE_COPY} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${QP_WIN_FREETYPE} holds no ftgzip.c.obj")
  endif()
  execute_process(COMMAND ${CMAKE_NM} -g --defined-only ftgzip.c.obj WORKING_DIRECTORY ${QP_FREETYPE_COPY}
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  string(REGEX MATCHALL "[^ \n]+\n" names "${symbols}")
  set(private "")
  foreach(name ${names})
    string(STRIP "${name}" name)
    if(NOT name MATCHES "^FT_")
      string(APPEND private "${name}\n")
    endif()
  endforeach()
  file(WRITE ${QP_FREETYPE_COPY}/private-names.txt "${private}")
  configure_file(${QP_WIN_FREETYPE} ${QP_FREETYPE_COPY}/libfreetype-work.a COPYONLY)
  execute_process(COMMAND ${CMAKE_OBJCOPY} --localize-symbols=private-names.txt ftgzip.c.obj
                  COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY ${QP_FREETYPE_COPY})
  execute_process(COMMAND ${CMAKE_AR} rs libfreetype-work.a ftgzip.c.obj
                  COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY ${QP_FREETYPE_COPY})
  file(RENAME ${QP_FREETYPE_COPY}/libfreetype-work.a ${QP_FREETYPE_COPY}/libfreetype.a)
endif()
# The name SFML's package finds FreeType by (SFMLConfigDependencies.cmake).
set(FreeType_LIB ${QP_FREETYPE_COPY}/libfreetype.a CACHE FILEPATH "FreeType with its own zlib kept private" FORCE)
