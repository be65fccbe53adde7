# The sample game as a players' page, <build>/dist/web/index.html, written by
# the export command into the web runtime's page wherever that is built.
if(NOT TARGET web_runtime)
  return()
endif()
add_custom_target(web_sample ALL
  COMMAND vantorel-author export --runtime ${DIST_DIR}/web/vantorel-web.html
    --output ${DIST_DIR}/web/index.html ${DIST_DIR}
  COMMENT "Exporting the sample game to ${DIST_DIR}/web/index.html"
  VERBATIM)
add_dependencies(web_sample web_runtime dist)
