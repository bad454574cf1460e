# Copies the data folders the program ships beside the executable.
# Called with -DSOURCE_DIR=... -DTARGET_DIR=...; folders that do not exist
# (git keeps no empty ones) are made empty.
foreach(folder originals languages help sounds txt)
  file(MAKE_DIRECTORY "${TARGET_DIR}/${folder}")
  if(EXISTS "${SOURCE_DIR}/${folder}")
    file(COPY "${SOURCE_DIR}/${folder}/" DESTINATION "${TARGET_DIR}/${folder}")
  endif()
endforeach()
