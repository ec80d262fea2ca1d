# Writes a man page from the program's own --help: cmake -DPROGRAM=... -DNAME=... -DSUMMARY=...
# -DVERSION=... -DOUT=... -P ManPage.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()
# troff: a leading dot or quote would be a request; backslashes are escapes.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(TOUPPER "${NAME}" upper)
file(WRITE ${OUT} ".TH ${upper} 6 \"\" \"${NAME} ${VERSION}\" \"Games\"
.SH NAME
${NAME} \\- ${SUMMARY}
.SH DESCRIPTION
The text below is the program's own \\fB\\-\\-help\\fR.
.PP
.nf
${help}
.fi
")
