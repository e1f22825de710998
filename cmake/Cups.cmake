# Debian ships no cups.pc; cups-config gives the link flags.
find_program(ZARVO_CUPS_CONFIG cups-config)
set(ZARVO_CUPS_FOUND FALSE)
set(ZARVO_CUPS_LIBS "")
if(ZARVO_CUPS_CONFIG)
  execute_process(COMMAND ${ZARVO_CUPS_CONFIG} --libs
                  OUTPUT_VARIABLE _cups_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(_cups_libs UNIX_COMMAND "${_cups_libs}")
  set(ZARVO_CUPS_LIBS ${_cups_libs})
  set(ZARVO_CUPS_FOUND TRUE)
endif()
