# Run by cpack once the .deb is made: the ar archive records each member's mode as the umask made
# it; every member becomes 0644, so that any umask gives the same package byte for byte.
# A member's header is 60 bytes: the mode is the 8 bytes at 40, the size the 10 bytes at 48.
foreach(package ${CPACK_PACKAGE_FILES})
  file(SIZE "${package}" total)
  set(offset 8)  # after "!<arch>\n"
  while(offset LESS total)
    file(READ "${package}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 size)
    string(STRIP "${size}" size)
    math(EXPR mode_at "${offset} + 40")
    execute_process(COMMAND sh -c "printf '100644  ' | dd of='${package}' bs=1 seek=${mode_at} conv=notrunc status=none"
                    COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR offset "${offset} + 60 + ${size} + ${size} % 2")  # members start at even offsets
  endwhile()
endforeach()
