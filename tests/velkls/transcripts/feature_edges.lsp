# Features at their edges: the second velkcol's own record, outline names and
# details at their lengths, the last byte of an output name, completion in a
# message section, quick fixes at the end of the file and of a line.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
<-- {"id":1,"result":"<any>"}
# Lines: 0 begin, 1 begin color, 2 output c.col, 3 velkcol 7 1, 4 velkcol 8 2,
# 5 end color, 6 begin message, 7 output m.msg, 8 and 9 texts of 58 and 59
# letters, 10 end message, 11 end.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/f.rc","languageId":"velkrc","version":1,"text":"begin\nbegin color\noutput c.col\nvelkcol 7 1\nvelkcol 8 2\nend color\nbegin message\noutput m.msg\n1 \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"\n2 \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"\nend message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[]}}
# The second velkcol is record 1, not record 0.
--> {"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///w/f.rc"},"position":{"line":4,"character":8}}}
<-- {"id":2,"result":{"contents":{"value":"velkcol 8 2\nvelkcol record 1: 4 bytes"},"range":{"start":{"line":4,"character":8},"end":{"line":4,"character":9}}}}
# A text quoted in 60 characters is shown whole; one longer is cut to 56 and
# closed with ...".
--> {"jsonrpc":"2.0","id":3,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///w/f.rc"}}}
<-- {"id":3,"result":[{"name":"c.col","children":[{"name":"velkcol 7 1"},{"name":"velkcol 8 2"}]},{"name":"m.msg","children":[{"name":"1","detail":"\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\""},{"name":"2","detail":"\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\""}]}]}
# The last byte of an output name still has its hover; the byte behind it has none.
--> {"jsonrpc":"2.0","id":4,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///w/f.rc"},"position":{"line":7,"character":11}}}
<-- {"id":4,"result":{"contents":"<any>","range":{"start":{"line":7,"character":7},"end":{"line":7,"character":12}}}}
--> {"jsonrpc":"2.0","id":5,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///w/f.rc"},"position":{"line":7,"character":12}}}
<-- {"id":5,"result":null}
# Output names of 511, 512 and 513 letters: the outline shows the first two
# whole, the third as the 512 the scanner keeps.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/n.rc","languageId":"velkrc","version":1,"text":"begin\nbegin color\noutput n@@repeat 510 x@@\nend color\nbegin color\noutput n@@repeat 511 x@@\nend color\nbegin color\noutput n@@repeat 512 x@@\nend color\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":"<any>"}}
--> {"jsonrpc":"2.0","id":6,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///w/n.rc"}}}
<-- {"id":6,"result":[{"name":"nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},{"name":"nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},{"name":"nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}]}
# Completion in a message section: behind a number a text belongs, so nothing;
# behind a word taken as the text, the end and the next free number, 4. Keywords
# are of the kind Keyword (14), numbers of the kind Value (12).
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/c.rc","languageId":"velkrc","version":1,"text":"begin\nbegin message\noutput m.msg\n3 \"x\"\n1 \nend message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":"<any>"}}
--> {"jsonrpc":"2.0","id":7,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///w/c.rc"},"position":{"line":4,"character":2}}}
<-- {"id":7,"result":{"items":[]}}
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///w/c.rc","version":2},"contentChanges":[{"range":{"start":{"line":4,"character":2},"end":{"line":4,"character":2}},"text":"hello "}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":"<any>"}}
--> {"jsonrpc":"2.0","id":8,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///w/c.rc"},"position":{"line":4,"character":8}}}
<-- {"id":8,"result":{"items":[{"label":"end","kind":14},{"label":"4","kind":12}]}}
# A version that is not a number is refused: the change is made, the version
# stays 2, and the server goes on.
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///w/c.rc","version":"three"},"contentChanges":[{"range":{"start":{"line":4,"character":2},"end":{"line":4,"character":8}},"text":"\"t\""}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":[]}}
--> {"jsonrpc":"2.0","id":9,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///w/c.rc"},"position":{"line":4,"character":5}}}
<-- {"id":9,"result":{"items":[{"label":"end"},{"label":"4"}]}}
# A word that ends at the end of the file gets its fix: rgx is one letter off rgb.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/e.rc","languageId":"velkrc","version":1,"text":"begin\nbegin color\noutput c.col\ncolor 1 rgx"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":"<any>"}}
--> {"jsonrpc":"2.0","id":10,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///w/e.rc"},"range":{"start":{"line":3,"character":9},"end":{"line":3,"character":9}},"context":{"diagnostics":[]}}}
<-- {"id":10,"result":[{"kind":"quickfix","edit":{"changes":{"file:///w/e.rc":[{"range":{"start":{"line":3,"character":8},"end":{"line":3,"character":11}},"newText":"rgb"}]}}}]}
# A string that runs into the end of its LF line is closed where the line ends.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/s.rc","languageId":"velkrc","version":1,"text":"begin\nbegin message\noutput a.msg\n1 \"Hello\n2 \"x\"\nend message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":"<any>"}}
--> {"jsonrpc":"2.0","id":11,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///w/s.rc"},"range":{"start":{"line":3,"character":4},"end":{"line":3,"character":4}},"context":{"diagnostics":[]}}}
<-- {"id":11,"result":[{"kind":"quickfix","edit":{"changes":{"file:///w/s.rc":[{"range":{"start":{"line":3,"character":8},"end":{"line":3,"character":8}},"newText":"\""}]}}}]}
# lnein is three edits from begin, transposed letters or not: no fix.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/l.rc","languageId":"velkrc","version":1,"text":"begin\nlnein message\noutput a.msg\n1 \"x\"\nend message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":"<any>"}}
--> {"jsonrpc":"2.0","id":12,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///w/l.rc"},"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":5}},"context":{"diagnostics":[]}}}
<-- {"id":12,"result":[]}
# Nor is bbien, where only the second and third letters of begin swapped places
# would make two edits.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/b.rc","languageId":"velkrc","version":1,"text":"begin\nbbien message\noutput a.msg\n1 \"x\"\nend message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":"<any>"}}
--> {"jsonrpc":"2.0","id":13,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///w/b.rc"},"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":5}},"context":{"diagnostics":[]}}}
<-- {"id":13,"result":[]}
# Percent escapes in the document's path are decoded: in the folder a%62c, which
# is abc, the output x/../../abc/s.rc is the script itself; in the folder
# my%20dir, the output x/../../my%20dir/s.rc is not, since that folder is "my dir".
# A request about each document makes the server compile it before the next:
# the section that cannot create its output stops behind the name (line 2).
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/a%62c/s.rc","languageId":"velkrc","version":1,"text":"begin\nbegin color\noutput x/../../abc/s.rc\nend color\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"code":"CANT_OPEN_OUTPUT","range":{"start":{"line":2,"character":7},"end":{"line":2,"character":23}}}]}}
--> {"jsonrpc":"2.0","id":16,"method":"textDocument/foldingRange","params":{"textDocument":{"uri":"file:///w/a%62c/s.rc"}}}
<-- {"id":16,"result":[{"startLine":1,"endLine":2}]}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/my%20dir/s.rc","languageId":"velkrc","version":1,"text":"begin\nbegin color\noutput x/../../my%20dir/s.rc\nend color\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[]}}
--> {"jsonrpc":"2.0","id":17,"method":"textDocument/foldingRange","params":{"textDocument":{"uri":"file:///w/my%20dir/s.rc"}}}
<-- {"id":17,"result":[{"startLine":1,"endLine":3}]}
# Percent escapes in the document's path are decoded: in the folder a%62c, which
# is abc, the output x/../../abc/s.rc is the script itself; in the folder
# my%20dir, the output x/../../my%20dir/s.rc is not, since that folder is "my dir".
# A request about each document makes the server compile it before the next:
# the section that cannot create its output stops behind the name (line 2).
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/a%62c/s.rc","languageId":"velkrc","version":1,"text":"begin\nbegin color\noutput x/../../abc/s.rc\nend color\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"code":"CANT_OPEN_OUTPUT","range":{"start":{"line":2,"character":7},"end":{"line":2,"character":23}}}]}}
--> {"jsonrpc":"2.0","id":16,"method":"textDocument/foldingRange","params":{"textDocument":{"uri":"file:///w/a%62c/s.rc"}}}
<-- {"id":16,"result":[{"startLine":1,"endLine":2}]}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/my%20dir/s.rc","languageId":"velkrc","version":1,"text":"begin\nbegin color\noutput x/../../my%20dir/s.rc\nend color\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[]}}
--> {"jsonrpc":"2.0","id":17,"method":"textDocument/foldingRange","params":{"textDocument":{"uri":"file:///w/my%20dir/s.rc"}}}
<-- {"id":17,"result":[{"startLine":1,"endLine":3}]}
# A color statement with every field at its longest, in the outline and its hover:
# palettergb levels run from 0 to 63, so it shows no colour; its record is the
# number, the type 1 and the three values, each -32768 as 00 80.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/k.rc","languageId":"velkrc","version":1,"text":"begin\nbegin color\noutput k.col\ncolor -32768 palettergb -32768 -32768 -32768\nend color\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[]}}
--> {"jsonrpc":"2.0","id":14,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///w/k.rc"}}}
<-- {"id":14,"result":[{"name":"k.col","children":[{"name":"color -32768","detail":"palettergb -32768 -32768 -32768"}]}]}
--> {"jsonrpc":"2.0","id":15,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///w/k.rc"},"position":{"line":3,"character":6}}}
<-- {"id":15,"result":{"contents":{"value":"color -32768 palettergb -32768 -32768 -32768: no colour, a level lies outside 0 to 63\ncolor record 0, 10 bytes at offset 8 of the file: 00 80 01 00 00 80 00 80 00 80"},"range":{"start":{"line":3,"character":6},"end":{"line":3,"character":12}}}}
--> {"jsonrpc":"2.0","id":99,"method":"shutdown"}
<-- {"id":99,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
