# Writes the page's service worker from its template: the list of the page's files and a cache
# name made of the version and a digest of those files, so that any change of any file gives
# a new worker and a new cache.
# Usage: cmake -DTEMPLATE=... -DOUTPUT=... -DVERSION=... -DFOLDER=... -DFILES=a,b,c -P this
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(quoted "")
foreach(file IN LISTS FILES)
  if(NOT EXISTS ${FOLDER}/${file})
    message(FATAL_ERROR "service worker: the page has no file ${file}")
  endif()
  file(SHA256 ${FOLDER}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(TIRREL_PAGE_VERSION "${VERSION}-${digest}")
list(JOIN quoted ", " TIRREL_PAGE_FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
