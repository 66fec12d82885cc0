# A library's or test program's files compile in batches, one translation unit each, so the headers and inline
# code they share are compiled once per batch. A name a file keeps to itself (anonymous namespace, static,
# fixture) must therefore be unique within its target, whichever batch it lands in: HV_UNITY_BATCH_SIZE=0 puts
# a whole target in one batch and shows every clash. A file that cannot avoid one sets SKIP_UNITY_BUILD_INCLUSION.
option(HV_UNITY "Compile each library's and test program's files in batches" ON)
set(HV_UNITY_BATCH_SIZE 8 CACHE STRING "Files per batch (0: the whole target)")

function(hv_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${HV_UNITY} UNITY_BUILD_BATCH_SIZE ${HV_UNITY_BATCH_SIZE})
endfunction()
