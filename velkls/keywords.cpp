#include "velkls/keywords.h"

#include <algorithm>
#include <vector>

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

int edit_distance(std::string_view a, std::string_view b, int limit) {
    const size_t n = a.size(), m = b.size();
    if ((n > m ? n - m : m - n) > static_cast<size_t>(limit)) return limit + 1;
    // Three rows of the optimal string alignment table.
    std::vector<int> before(m + 1), prev(m + 1), row(m + 1);
    for (size_t j = 0; j <= m; ++j)
        prev[j] = static_cast<int>(j);
    for (size_t i = 1; i <= n; ++i) {
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, prev);
        std::swap(prev, row);
    }
    return std::min(prev[m], limit + 1);
}
