# A shared library the client opens the first time a feature needs it (core/OnDemandLibrary.h) instead of linking
# it: only `source` sees its headers and, as the macro `name`, the file name the loader finds it by, read from
# the library the build found. The file keeps out of the shared precompiled header and the unity batches.
function(hv_on_demand source name library include_dirs)
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${library}" OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
  if(failed OR NOT headers MATCHES "SONAME +([^\n]+)")
    message(FATAL_ERROR "${library} names no soname to open it by")
  endif()
  set_source_files_properties(${source} PROPERTIES COMPILE_DEFINITIONS "${name}=\"${CMAKE_MATCH_1}\""
                              INCLUDE_DIRECTORIES "${include_dirs}" SKIP_PRECOMPILE_HEADERS ON)
endfunction()
