# Runs critical_bits with the C library's own choice of functions for this
# processor and again with FMA and AVX2 hidden from it, and requires the
# same output: the critical values must not depend on the processor.
execute_process(COMMAND ${CRITICAL_BITS} RESULT_VARIABLE native_status OUTPUT_VARIABLE native)
execute_process(COMMAND ${CMAKE_COMMAND} -E env GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA ${CRITICAL_BITS}
                RESULT_VARIABLE plain_status OUTPUT_VARIABLE plain)
if(NOT native_status EQUAL 0 OR NOT plain_status EQUAL 0)
  message(FATAL_ERROR "critical_bits failed: ${native_status} / ${plain_status}")
endif()
string(REGEX MATCHALL "\n" lines "${native}")
list(LENGTH lines line_count)
if(line_count LESS 4001)
  message(FATAL_ERROR "critical_bits printed ${line_count} lines")
endif()
if(NOT native STREQUAL plain)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/critical_bits_native.txt "${native}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/critical_bits_without_fma.txt "${plain}")
  message(FATAL_ERROR "the bits differ; see critical_bits_native.txt and critical_bits_without_fma.txt")
endif()
