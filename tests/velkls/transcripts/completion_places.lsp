# Completion offers only what may stand at the cursor.
#   0  begin
#   1  begin menu
#   2  output a.mnu
#   3  mainmenu "File" 1 begin
#   4  menuitem "Open" 1
#   5  end
#   6  linein 2 prompt "Name" 8 20 default "" format "X"
#   7  end menu
#   8  /* a comment: begin menu */
#   9  begin message
#  10  output a.msg
#  11  1 "Hello"
#  12  2 "Hel          (a text left open at its line's end)
#  13  end message
#  14  end
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
<-- {"id":1,"result":"<any>"}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///c.rc","languageId":"velkrc","version":1,"text":"begin\nbegin menu\noutput a.mnu\nmainmenu \"File\" 1 begin\nmenuitem \"Open\" 1\nend\nlinein 2 prompt \"Name\" 8 20 default \"\" format \"X\"\nend menu\n/* a comment: begin menu */\nbegin message\noutput a.msg\n1 \"Hello\"\n2 \"Hel\nend message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[{"code":"STRING_NEWLINE"}]}}
# Behind a main menu's number: begin, and nothing else.
--> {"jsonrpc":"2.0","id":10,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///c.rc"},"position":{"line":3,"character":18}}}
<-- {"id":10,"result":{"items":[{"label":"begin"}]}}
# Behind a line input's number: prompt.
--> {"jsonrpc":"2.0","id":11,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///c.rc"},"position":{"line":6,"character":9}}}
<-- {"id":11,"result":{"items":[{"label":"prompt"}]}}
# Behind the prompt's text and its two numbers: default.
--> {"jsonrpc":"2.0","id":12,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///c.rc"},"position":{"line":6,"character":28}}}
<-- {"id":12,"result":{"items":[{"label":"default"}]}}
# Behind the default text: format.
--> {"jsonrpc":"2.0","id":13,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///c.rc"},"position":{"line":6,"character":39}}}
<-- {"id":13,"result":{"items":[{"label":"format"}]}}
# Behind prompt a text stands, behind an item's text its value: no keyword.
--> {"jsonrpc":"2.0","id":14,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///c.rc"},"position":{"line":6,"character":16}}}
<-- {"id":14,"result":{"items":[]}}
--> {"jsonrpc":"2.0","id":15,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///c.rc"},"position":{"line":4,"character":16}}}
<-- {"id":15,"result":{"items":[]}}
# Inside a comment nothing, though its words are keywords.
--> {"jsonrpc":"2.0","id":16,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///c.rc"},"position":{"line":8,"character":14}}}
<-- {"id":16,"result":{"items":[]}}
# Inside a text nothing; behind it, the end or the next entry's number (3).
--> {"jsonrpc":"2.0","id":17,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///c.rc"},"position":{"line":11,"character":5}}}
<-- {"id":17,"result":{"items":[]}}
--> {"jsonrpc":"2.0","id":18,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///c.rc"},"position":{"line":11,"character":9}}}
<-- {"id":18,"result":{"items":[{"label":"end"},{"label":"3"}]}}
# Inside a text left open, up to its line's end, nothing.
--> {"jsonrpc":"2.0","id":19,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///c.rc"},"position":{"line":12,"character":6}}}
<-- {"id":19,"result":{"items":[]}}
# In a color section: behind rgb and its first values nothing; behind the
# three values the statements.
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///k.rc","languageId":"velkrc","version":1,"text":"begin\nbegin color\noutput a.col\ncolor 1 rgb 200 100 50\nend color\nend\n"}}}
--> {"jsonrpc":"2.0","id":30,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///k.rc"},"position":{"line":3,"character":12}}}
--> {"jsonrpc":"2.0","id":31,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///k.rc"},"position":{"line":3,"character":16}}}
--> {"jsonrpc":"2.0","id":32,"method":"textDocument/completion","params":{"textDocument":{"uri":"file:///k.rc"},"position":{"line":3,"character":22}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"uri":"file:///k.rc","diagnostics":[]}}
<-- {"id":30,"result":{"items":[]}}
<-- {"id":31,"result":{"items":[]}}
<-- {"id":32,"result":{"items":[{"label":"color"},{"label":"velkcol"},{"label":"end"}]}}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
