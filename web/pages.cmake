# The build steps of the browser edition's pages: the examples and the icon copied into the site, the page texts'
# Portuguese translations as JSON, and, once everything else is in place, the service worker's list of files.
# testetau_web_pages(SITE <built site folder> AFTER <targets that write into it>) adds the targets
# web_pages (examples, icon, translations) and web_precache (the list, rebuilt on every build).

find_program(WEB_PAGES_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(WEB_PAGES_XGETTEXT xgettext REQUIRED)

function(testetau_web_pages)
  cmake_parse_arguments(arg "" "SITE" "AFTER" ${ARGN})
  set(source ${PROJECT_SOURCE_DIR})
  set(pages ${source}/web)

  set(copies
    examples/residuals.csv examples/residuos.csv
    examples/levelling/observations.csv examples/levelling/fixed_heights.csv examples/levelling/positions.csv
    examples/plane/observations.csv examples/plane/points.csv)
  set(copied)
  foreach(file IN LISTS copies)
    add_custom_command(OUTPUT ${arg_SITE}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${source}/${file} ${arg_SITE}/${file}
      DEPENDS ${source}/${file}
      VERBATIM)
    list(APPEND copied ${arg_SITE}/${file})
  endforeach()
  set(icon ${arg_SITE}/icons/testetau.svg)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E copy ${source}/dialogue/window/resources/testetau.svg ${icon}
    DEPENDS ${source}/dialogue/window/resources/testetau.svg
    VERBATIM)

  file(GLOB documents CONFIGURE_DEPENDS ${pages}/site/*.html)
  file(GLOB scripts CONFIGURE_DEPENDS ${pages}/site/js/*.js)
  set(translations ${arg_SITE}/i18n/pt_BR.json)
  add_custom_command(OUTPUT ${translations}
    COMMAND ${WEB_PAGES_PYTHON} ${pages}/page_strings.py json ${source}/po/pt_BR.po ${translations}
            --html ${documents} --js ${scripts} --xgettext ${WEB_PAGES_XGETTEXT}
    DEPENDS ${pages}/page_strings.py ${source}/po/pt_BR.po ${documents} ${scripts}
    VERBATIM)
  add_custom_target(web_pages ALL DEPENDS ${copied} ${icon} ${translations})

  # Always run, last: it rewrites precache.js only when a file of the site changed.
  add_custom_target(web_precache ALL
    COMMAND ${WEB_PAGES_PYTHON} ${pages}/precache_list.py ${arg_SITE} ${arg_SITE}/precache.js
    VERBATIM)
  add_dependencies(web_precache web_pages ${arg_AFTER})
endfunction()
