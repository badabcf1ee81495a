# Included by ctest before it runs the tests (a TEST_INCLUDE_FILES script): adds one test per
# GoogleTest suite of a program that needs a display, so that the suite's cases share one X server
# and one start of the browser engine instead of paying for both in every case.
# Set by the including file: program, and exclude (a regular expression for suites that are not
# tests of their own, or empty).
execute_process(COMMAND "${program}" --gtest_list_tests OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  # The listing failed: one test that runs the listing again shows why.
  get_filename_component(name "${program}" NAME)
  add_test("${name}.ListsItsTests" "${program}" --gtest_list_tests)
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^ ]+)\\.( +#.*)?$")
    continue()
  endif()
  set(suite "${CMAKE_MATCH_1}")
  if(exclude AND suite MATCHES "${exclude}")
    continue()
  endif()
  add_test("${suite}" "${program}" "--gtest_filter=${suite}.*")
endforeach()
