# The maker's texts of the about box are settings of the build: set them at configure
# time, e.g. cmake -DONDREL_ABOUT_EMAIL=me@example.org ...
set(ONDREL_ABOUT_DEPARTMENT "Departamento de Estatística" CACHE STRING "About box: department")
set(ONDREL_ABOUT_AUTHORS "Desenvolvido pela equipe do Ondrel" CACHE STRING "About box: authorship")
set(ONDREL_ABOUT_FUNDING "Projeto de software livre" CACHE STRING "About box: funding")
set(ONDREL_ABOUT_EMAIL "ondrel@example.org" CACHE STRING "About box: e-mail address")
set(ONDREL_ABOUT_WEB "https://ondrel.example.org" CACHE STRING "About box: web page")
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/about_dialog.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS
             "ONDREL_ABOUT_DEPARTMENT=\"${ONDREL_ABOUT_DEPARTMENT}\""
             "ONDREL_ABOUT_AUTHORS=\"${ONDREL_ABOUT_AUTHORS}\""
             "ONDREL_ABOUT_FUNDING=\"${ONDREL_ABOUT_FUNDING}\""
             "ONDREL_ABOUT_EMAIL=\"${ONDREL_ABOUT_EMAIL}\""
             "ONDREL_ABOUT_WEB=\"${ONDREL_ABOUT_WEB}\"")
