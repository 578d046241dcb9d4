# Colour swatches, the picker's colour written back, and hovers on color
# statements. The script's lines (0-based), columns counted by hand:
#   3  color 1 rgb 200 100 50        200 at 12-15, 100 at 16-19, 50 at 20-22
#   4  color 2 palettergb 1 32 62    1 at 19-20, 32 at 21-23, 62 at 24-26
#   5  color 3 wincol 14             an index: no swatch
#   6  color 4 rgb 300 0 0           300 lies outside 0..255: no swatch
#   7  color 5 rgb 10 20 "x"         a text where the third number belongs
#   8  color 6 palettergb 63 64 0    64 lies outside 0..63: no swatch
#   9  color 7 rgb 0 /* g */ 255 7   0 at 12-13, 255 at 22-25, 7 at 26-27
# A channel's level L of 0..255 is L/255; palettergb 1 32 62 shows the
# levels (v * 255 + 31) / 63 = 4, 130, 251.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
<-- {"id":1,"result":{"capabilities":{"colorProvider":true}}}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/app.rc","languageId":"velkrc","version":1,"text":"begin\nbegin color\noutput app.col\ncolor 1 rgb 200 100 50\ncolor 2 palettergb 1 32 62\ncolor 3 wincol 14\ncolor 4 rgb 300 0 0\ncolor 5 rgb 10 20 \"x\"\ncolor 6 palettergb 63 64 0\ncolor 7 rgb 0 /* g */ 255 7\nvelkcol 7 1\nend color\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":"<any>"}}
# Three swatches; the text in a number's place makes line 7 none.
--> {"jsonrpc":"2.0","id":2,"method":"textDocument/documentColor","params":{"textDocument":{"uri":"file:///w/app.rc"}}}
<-- {"id":2,"result":[{"range":{"start":{"line":3,"character":12},"end":{"line":3,"character":22}},"color":{"red":0.7843137254901961,"green":0.39215686274509803,"blue":0.19607843137254902,"alpha":1}},{"range":{"start":{"line":4,"character":19},"end":{"line":4,"character":26}},"color":{"red":0.01568627450980392,"green":0.5098039215686274,"blue":0.984313725490196,"alpha":1}},{"range":{"start":{"line":9,"character":12},"end":{"line":9,"character":27}},"color":{"red":0,"green":1,"blue":0.027450980392156862,"alpha":1}}]}
# A picked colour for an rgb statement: 0.2 * 255 = 51, 1 -> 255, 0 -> 0;
# one edit for each number.
--> {"jsonrpc":"2.0","id":3,"method":"textDocument/colorPresentation","params":{"textDocument":{"uri":"file:///w/app.rc"},"color":{"red":0.2,"green":1,"blue":0,"alpha":1},"range":{"start":{"line":3,"character":12},"end":{"line":3,"character":22}}}}
<-- {"id":3,"result":[{"label":"51 255 0","textEdit":{"range":{"start":{"line":3,"character":12},"end":{"line":3,"character":15}},"newText":"51"},"additionalTextEdits":[{"range":{"start":{"line":3,"character":16},"end":{"line":3,"character":19}},"newText":"255"},{"range":{"start":{"line":3,"character":20},"end":{"line":3,"character":22}},"newText":"0"}]}]}
# palettergb: rounded to 0..63: 0.6 * 63 = 37.8 -> 38, 0.25 * 63 = 15.75 -> 16, 1 -> 63.
--> {"jsonrpc":"2.0","id":4,"method":"textDocument/colorPresentation","params":{"textDocument":{"uri":"file:///w/app.rc"},"color":{"red":0.6,"green":0.25,"blue":1,"alpha":1},"range":{"start":{"line":4,"character":19},"end":{"line":4,"character":26}}}}
<-- {"id":4,"result":[{"label":"38 16 63","textEdit":{"range":{"start":{"line":4,"character":19},"end":{"line":4,"character":20}},"newText":"38"},"additionalTextEdits":[{"range":{"start":{"line":4,"character":21},"end":{"line":4,"character":23}},"newText":"16"},{"range":{"start":{"line":4,"character":24},"end":{"line":4,"character":26}},"newText":"63"}]}]}
# The colour the swatch showed comes back as the same levels: 4/255 * 63 = 0.99 -> 1,
# 130/255 * 63 = 32.1 -> 32, 251/255 * 63 = 62.01 -> 62.
--> {"jsonrpc":"2.0","id":5,"method":"textDocument/colorPresentation","params":{"textDocument":{"uri":"file:///w/app.rc"},"color":{"red":0.01568627450980392,"green":0.5098039215686274,"blue":0.984313725490196,"alpha":1},"range":{"start":{"line":4,"character":19},"end":{"line":4,"character":26}}}}
<-- {"id":5,"result":[{"label":"1 32 62"}]}
# The comment between the numbers stays: only the numbers are edited.
--> {"jsonrpc":"2.0","id":6,"method":"textDocument/colorPresentation","params":{"textDocument":{"uri":"file:///w/app.rc"},"color":{"red":1,"green":1,"blue":1,"alpha":1},"range":{"start":{"line":9,"character":12},"end":{"line":9,"character":27}}}}
<-- {"id":6,"result":[{"label":"255 255 255","textEdit":{"range":{"start":{"line":9,"character":12},"end":{"line":9,"character":13}},"newText":"255"},"additionalTextEdits":[{"range":{"start":{"line":9,"character":22},"end":{"line":9,"character":25}},"newText":"255"},{"range":{"start":{"line":9,"character":26},"end":{"line":9,"character":27}},"newText":"255"}]}]}
# No presentation where there is no swatch: wincol, a level out of range.
--> {"jsonrpc":"2.0","id":7,"method":"textDocument/colorPresentation","params":{"textDocument":{"uri":"file:///w/app.rc"},"color":{"red":1,"green":0,"blue":0,"alpha":1},"range":{"start":{"line":5,"character":15},"end":{"line":5,"character":17}}}}
<-- {"id":7,"result":[]}
--> {"jsonrpc":"2.0","id":8,"method":"textDocument/colorPresentation","params":{"textDocument":{"uri":"file:///w/app.rc"},"color":{"red":1,"green":0,"blue":0,"alpha":1},"range":{"start":{"line":6,"character":12},"end":{"line":6,"character":19}}}}
<-- {"id":8,"result":[]}
--> {"jsonrpc":"2.0","id":9,"method":"textDocument/colorPresentation","params":{"textDocument":{"uri":"file:///w/app.rc"},"range":{"start":{"line":3,"character":12},"end":{"line":3,"character":22}}}}
<-- {"id":9,"error":{"code":-32602}}
# The editor applies the edits of request 3, last first; the swatch follows.
# Line 3 reads "color 1 rgb 51 255 0": 51 at 12-14, 255 at 15-18, 0 at 19-20;
# the picker now holds only the first number's range.
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///w/app.rc","version":2},"contentChanges":[{"range":{"start":{"line":3,"character":20},"end":{"line":3,"character":22}},"text":"0"},{"range":{"start":{"line":3,"character":16},"end":{"line":3,"character":19}},"text":"255"},{"range":{"start":{"line":3,"character":12},"end":{"line":3,"character":15}},"text":"51"}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":"<any>"}}
--> {"jsonrpc":"2.0","id":10,"method":"textDocument/documentColor","params":{"textDocument":{"uri":"file:///w/app.rc"}}}
<-- {"id":10,"result":[{"range":{"start":{"line":3,"character":12},"end":{"line":3,"character":20}},"color":{"red":0.2,"green":1,"blue":0,"alpha":1}},"<any>","<any>"]}
--> {"jsonrpc":"2.0","id":11,"method":"textDocument/colorPresentation","params":{"textDocument":{"uri":"file:///w/app.rc"},"color":{"red":0,"green":0,"blue":1,"alpha":1},"range":{"start":{"line":3,"character":12},"end":{"line":3,"character":14}}}}
<-- {"id":11,"result":[{"label":"0 0 255","textEdit":{"range":{"start":{"line":3,"character":12},"end":{"line":3,"character":14}},"newText":"0"},"additionalTextEdits":[{"range":{"start":{"line":3,"character":15},"end":{"line":3,"character":18}},"newText":"0"},{"range":{"start":{"line":3,"character":19},"end":{"line":3,"character":20}},"newText":"255"}]}]}
# Hover on a color's number or values: the statement, #rrggbb, the record's
# 10 bytes (number, type, three values, little-endian) at 8 + 10 * index.
--> {"jsonrpc":"2.0","id":12,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///w/app.rc"},"position":{"line":3,"character":6}}}
<-- {"id":12,"result":{"contents":{"value":"color 1 rgb 51 255 0: #33ff00\ncolor record 0, 10 bytes at offset 8 of the file: 01 00 02 00 33 00 ff 00 00 00"},"range":{"start":{"line":3,"character":6},"end":{"line":3,"character":7}}}}
--> {"jsonrpc":"2.0","id":13,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///w/app.rc"},"position":{"line":4,"character":22}}}
<-- {"id":13,"result":{"contents":{"value":"color 2 palettergb 1 32 62: #0482fb, levels of 0 to 63 scaled to 0 to 255\ncolor record 1, 10 bytes at offset 18 of the file: 02 00 01 00 01 00 20 00 3e 00"},"range":{"start":{"line":4,"character":0},"end":{"line":4,"character":26}}}}
--> {"jsonrpc":"2.0","id":14,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///w/app.rc"},"position":{"line":5,"character":15}}}
<-- {"id":14,"result":{"contents":{"value":"color 3 wincol 14: an index, not a colour\ncolor record 2, 10 bytes at offset 28 of the file: 03 00 04 00 0e 00 00 00 00 00"},"range":{"start":{"line":5,"character":0},"end":{"line":5,"character":17}}}}
--> {"jsonrpc":"2.0","id":15,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///w/app.rc"},"position":{"line":6,"character":13}}}
<-- {"id":15,"result":{"contents":{"value":"color 4 rgb 300 0 0: no colour, a level lies outside 0 to 255\ncolor record 3, 10 bytes at offset 38 of the file: 04 00 02 00 2c 01 00 00 00 00"},"range":{"start":{"line":6,"character":0},"end":{"line":6,"character":19}}}}
# On the type keyword, its form as before.
--> {"jsonrpc":"2.0","id":16,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///w/app.rc"},"position":{"line":8,"character":10}}}
<-- {"id":16,"result":{"range":{"start":{"line":8,"character":8},"end":{"line":8,"character":18}}}}
--> {"jsonrpc":"2.0","id":99,"method":"shutdown"}
<-- {"id":99,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
