# Runs one JVM test (cmake -P): the driver under -Xcheck:jni, its output shown. It fails when
# the JVM fails, when the output holds a line with "WARNING" (the JNI checks report misuse that
# way and go on), or when a line the run must print is missing.
set(_command
    ${JAVA} -Xcheck:jni -Djava.library.path=${LIBRARY_PATH} -Dkaiki.test.classpath=${CLASSPATH}
    -Dkaiki.assets=${ASSETS} -Dkaiki.work=${WORK} -Dkaiki.hostClass=${HOST_CLASS}
    -Dkaiki.hostClassPath=${HOST_CLASS_PATH} -Dkaiki.appLink=${APP_LINK}
    -cp ${LAUNCHER} org.kaiki.test.Launcher ${MODE})
execute_process(COMMAND ${_command} OUTPUT_VARIABLE _out ERROR_VARIABLE _out RESULT_VARIABLE _rc)
message("${_out}")

# Lines the run must print, beside the driver's own checks: notes of the library on standard
# error, and the exception the partial host throws, reported and cleared.
if(MODE STREQUAL "full")
  set(_required "probe: to standard error" "JVM test full passed")
  set(_forbidden "has no native method" "Exception in thread")
else()
  set(_required "${HOST_CLASS_PATH} has no native method hiddeMessage()V; not registered"
                "IllegalStateException: the test host's menu fails" "JVM test partial passed")
  set(_forbidden "has no native method logView" "has no native method TitleBack")
endif()

set(_failed "")
if(NOT _rc EQUAL 0)
  string(APPEND _failed "the JVM exited with ${_rc}\n")
endif()
string(REGEX MATCHALL "[^\n]*WARNING[^\n]*" _warnings "${_out}")
foreach(_line IN LISTS _warnings)
  string(APPEND _failed "a JVM warning: ${_line}\n")
endforeach()
foreach(_text IN LISTS _required)
  string(FIND "${_out}" "${_text}" _at)
  if(_at EQUAL -1)
    string(APPEND _failed "missing from the output: ${_text}\n")
  endif()
endforeach()
foreach(_text IN LISTS _forbidden)
  string(FIND "${_out}" "${_text}" _at)
  if(NOT _at EQUAL -1)
    string(APPEND _failed "in the output, and should not be: ${_text}\n")
  endif()
endforeach()
if(_failed)
  message(FATAL_ERROR "${_failed}")
endif()
