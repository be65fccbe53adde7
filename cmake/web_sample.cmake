# The sample game as a players' page, <build>/dist/web/index.html, written by
# the export command into the web runtime's page wherever that is built; and
# as index-jspi.html on the smaller page, by the program folder's own tool,
# which finds that page beside itself.
if(NOT TARGET web_runtime)
  return()
endif()
add_custom_target(web_sample ALL
  COMMAND vantorel-author export --runtime ${DIST_DIR}/web/vantorel-web.html
    --output ${DIST_DIR}/web/index.html ${DIST_DIR}
  COMMAND ${DIST_DIR}/vantorel-author export --jspi --output ${DIST_DIR}/web/index-jspi.html
    ${DIST_DIR}
  COMMENT "Exporting the sample game to ${DIST_DIR}/web/index.html and index-jspi.html"
  VERBATIM)
add_dependencies(web_sample web_runtime web_runtime_jspi dist)
