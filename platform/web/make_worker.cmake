# Writes the site's service worker from sw.js.in, with the build's name: the
# version and a digest of every file the worker keeps, so that any change to
# the site gives a new name and the browsers that have it fetch it anew; and
# each file's own digest, so that a file can be told to be of this build.
#   cmake -DSITE=folder -DTEMPLATE=sw.js.in -DVERSION=1.0.0 "-DFILES=a;b" -P make_worker.cmake
set(digests "")
set(names "")
set(entries "")
foreach(name IN LISTS FILES)
  file(SHA256 "${SITE}/${name}" digest)
  string(APPEND digests "${name} ${digest}\n")
  if(names)
    string(APPEND names ", ")
    string(APPEND entries ",\n")
  endif()
  string(APPEND names "'${name}'")
  string(APPEND entries "  '${name}': '${digest}'")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 16 digest)
set(KV_BUILD "${VERSION}-${digest}")
set(KV_FILES "${names}")
set(KV_DIGESTS "${entries}")
configure_file("${TEMPLATE}" "${SITE}/sw.js.tmp" @ONLY)
file(COPY_FILE "${SITE}/sw.js.tmp" "${SITE}/sw.js" ONLY_IF_DIFFERENT)
file(REMOVE "${SITE}/sw.js.tmp")
