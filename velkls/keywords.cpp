#include "velkls/keywords.h"

const KeywordForm keyword_forms[kKeywordFormCount] = {
    {"begin", "begin SECTION ... end SECTION: opens the script, a section, or a main menu's items"},
    {"end",
     "end: closes the script or a main menu's items; end message|menu|color closes a section"},
    {"output", "output NAME: the file that the section writes, first in every section"},
    {"message", "begin message  output NAME  NUMBER \"TEXT\" ...  end message"},
    {"menu", "begin menu  output NAME  mainmenu ... | linein ...  end menu"},
    {"mainmenu", "mainmenu \"TITLE\" NUMBER begin menuitem \"TEXT\" VALUE ... end"},
    {"menuitem", "menuitem \"TEXT\" VALUE: an item of a main menu, VALUE one byte"},
    {"linein", "linein NUMBER prompt \"TEXT\" N1 N2 default \"TEXT\" format \"TEXT\""},
    {"prompt", "linein NUMBER prompt \"TEXT\" N1 N2 default \"TEXT\" format \"TEXT\""},
    {"default", "linein NUMBER prompt \"TEXT\" N1 N2 default \"TEXT\" format \"TEXT\""},
    {"format", "linein NUMBER prompt \"TEXT\" N1 N2 default \"TEXT\" format \"TEXT\""},
    {"palettergb", "color NUMBER palettergb R G B: a palette colour (type 1)"},
    {"rgb", "color NUMBER rgb R G B: a colour by its red, green and blue (type 2)"},
    {"color", "color NUMBER rgb|palettergb R G B, or color NUMBER wincol N; begin color opens a "
              "color section"},
    {"wincol", "color NUMBER wincol N: a window colour (type 4)"},
    {"velkcol", "velkcol N1 N2: a pair of numbers in the velkcol area"},
};

const char* keyword_form(std::string_view word) {
    for (const KeywordForm& k : keyword_forms)
        if (word == k.keyword) return k.form;
    return nullptr;
}
