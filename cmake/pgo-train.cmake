# The training run for profile-guided optimisation: the instrumented daxo
# lists the generated program, then the example programs and the golden
# listings' sources (for the error paths), and writes its profile as it exits.
#   cmake -DDAXO=PROGRAM -DPROGRAM=FILE.dxo -DSOURCE_DIR=DIR -P pgo-train.cmake
file(GLOB inputs ${SOURCE_DIR}/examples/*.dxo ${SOURCE_DIR}/tests/listings/*.dxo)
foreach(input IN LISTS PROGRAM inputs)
  execute_process(COMMAND ${DAXO} ${input} OUTPUT_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "training run failed on ${input} (status ${status})")
  endif()
endforeach()
