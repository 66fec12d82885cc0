# Most of a cold build's time went to parsing the same standard, JSON, toolkit and test headers in every file.
# Each kind of target parses them once: the first target of a kind makes the precompiled header and the others
# take it, as their compile flags match within a kind (the compiler ignores a header made with other flags).
option(HV_PCH "Precompile the headers common to each kind of target" ON)

function(hv_precompile target kind)
  if(NOT HV_PCH)
    return()
  endif()
  # Named through the include path, not by absolute path, so the compiler cache (which rewrites the paths
  # under the checkout) finds the same precompiled header in every checkout.
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/cmake")
  get_property(donor GLOBAL PROPERTY HV_PCH_DONOR_${kind})
  if(donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE "<pch/${kind}.h>")
    set_property(GLOBAL PROPERTY HV_PCH_DONOR_${kind} ${target})
  endif()
endfunction()
