# Copies the shipped content folder SOURCE into DEST twice, each with a change:
#   broken/   levels.json's first columnLength out of range, which the loader refuses
#   lenient/  an item colour in upper case with an opacity, which the loader takes though the
#             shipped files never write one so
# and makes empty/, a folder without a content file, which the loader refuses file by file.
function(copy_with_change name file from to)
  set(folder ${DEST}/${name})
  file(REMOVE_RECURSE ${folder})
  file(COPY ${SOURCE}/ DESTINATION ${folder})
  file(READ ${folder}/${file} text)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} no longer holds '${from}': update this fixture")
  endif()
  string(SUBSTRING "${text}" 0 ${at} before)
  string(LENGTH "${from}" length)
  math(EXPR rest "${at} + ${length}")
  string(SUBSTRING "${text}" ${rest} -1 after)
  file(WRITE ${folder}/${file} "${before}${to}${after}")
endfunction()

copy_with_change(broken levels.json "\"columnLength\": 2," "\"columnLength\": 9,")
copy_with_change(lenient items.json "\"background\": \"#6f4e37\"," "\"background\": \"#6F4E37FF\",")

file(REMOVE_RECURSE ${DEST}/empty)
file(MAKE_DIRECTORY ${DEST}/empty)
