# Run by ctest before the tests (ctest's include files): lists the test program's suites and adds one ctest
# test per suite. A process per test spent about a CPU-second each on starting the sanitized program, as much
# as the tests themselves; a suite shares one process, as it does when the program is run by hand.
function(pelagon_add_suite_tests exe prefix list_file timeout environment)
  if(NOT EXISTS "${exe}")
    add_test("${prefix}:NOT_BUILT" "${prefix}_NOT_BUILT")
    return()
  endif()
  if(NOT EXISTS "${list_file}" OR "${exe}" IS_NEWER_THAN "${list_file}")
    execute_process(COMMAND "${exe}" --gtest_list_tests
      OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc TIMEOUT 120)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${exe} --gtest_list_tests failed (${rc}):\n${errors}")
    endif()
    string(REPLACE "\n" ";" lines "${listing}")
    set(script "")
    foreach(line IN LISTS lines)
      # Suites start the line and end with a dot; their tests are indented below them.
      if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        string(APPEND script
          "add_test([==[${prefix}:${suite}]==] [==[${exe}]==] [==[--gtest_filter=${suite}.*]==])\n"
          "set_tests_properties([==[${prefix}:${suite}]==] PROPERTIES TIMEOUT ${timeout}"
          " ENVIRONMENT [==[${environment}]==])\n")
      endif()
    endforeach()
    file(WRITE "${list_file}" "${script}")
  endif()
  include("${list_file}")
endfunction()
