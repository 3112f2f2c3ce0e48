cmake_minimum_required(VERSION 3.25)
# Checks that the companion document stands alone: no scripts, and nothing
# it would load from elsewhere (styles, fonts, images, frames, other pages);
# links go only to places in the page itself. Also that it carries the
# benchmark's title and the titles of its three tests.
# Run with -D DOCUMENT=....

file(READ ${DOCUMENT} page)
string(TOLOWER "${page}" lower_page)

foreach(element script link img iframe frame object embed audio video source
    base)
  if(lower_page MATCHES "<${element}[ \t\r\n>/]")
    message(FATAL_ERROR "${DOCUMENT} has a <${element}> element")
  endif()
endforeach()
foreach(loading "src[ \t]*=" "srcset[ \t]*=" "url[ \t]*\\(" "@import"
    "[ \t\r\n]on[a-z]+[ \t]*=" "javascript:")
  if(lower_page MATCHES "${loading}")
    message(FATAL_ERROR "${DOCUMENT} loads or runs something: ${loading}")
  endif()
endforeach()
string(REGEX MATCHALL "href[ \t]*=[ \t]*\"[^\"]*\"" links "${lower_page}")
foreach(link IN LISTS links)
  if(NOT link MATCHES "\"#")
    message(FATAL_ERROR "${DOCUMENT} links outside itself: ${link}")
  endif()
endforeach()

foreach(text
    "<title>Korvendal Benchmark Standard Complex Dynamic</title>"
    "1. Numeric Simulation. &lt;Integer&gt;"
    "2. Numeric Simulation. &lt;Float&gt;"
    "3. DNA Simulation. &lt;Logic&gt;")
  string(FIND "${page}" "${text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${DOCUMENT} lacks \"${text}\"")
  endif()
endforeach()
