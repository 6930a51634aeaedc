# Runs chmcmd on PROJECT_FILE and fails on any error it reports (chmcmd itself exits with
# 0 even when a page or an anchor of the contents is missing).
get_filename_component(work ${PROJECT_FILE} DIRECTORY)
execute_process(COMMAND ${CHMCMD} ${PROJECT_FILE}
  WORKING_DIRECTORY ${work}
  OUTPUT_VARIABLE output ERROR_VARIABLE output
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR output MATCHES "Error:" OR NOT EXISTS ${work}/Tapistro.chm)
  message(FATAL_ERROR "chmcmd failed:\n${output}")
endif()
