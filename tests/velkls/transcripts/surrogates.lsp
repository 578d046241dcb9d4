# Lone halves of surrogate pairs, as client libraries send them for a text
# cut inside a pair, are taken as U+FFFD, as editors take them, not refused.
# Line 3 (0-based) of the text is 1 "<low half><high half><pair>" 1 "y":
# U+FFFD, U+FFFD and U+1F600, 1 + 1 + 2 code units, so the second 1 stands at
# character 3 + 4 + 2 = 9. The text stores those 3 + 3 + 4 bytes and its zero
# byte, 11 bytes, in a record of 13. The frames are raw: the transcript's own
# JSON reader would refuse them.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}
<-- {"id":1,"result":{"capabilities":{"positionEncoding":"utf-16"}}}
raw Content-Length: 236\r\n\r\n{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///s.rc","languageId":"velkrc","version":1,"text":"begin\\nbegin message\\noutput a.msg\\n1 \\"\\ude00\\ud83d\\ud83d\\ude00\\" 1 \\"y\\"\\nend message\\nend\\n"}}}
raw Content-Length: 139\r\n\r\n{"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///s.rc"},"position":{"line":3,"character":0}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":1,"diagnostics":[{"code":"MESSAGE_DUPLICATED","range":{"start":{"line":3,"character":9},"end":{"line":3,"character":10}}}]}}
<-- {"id":2,"result":{"contents":{"value":"message 1: \"\\xef\\xbf\\xbd\\xef\\xbf\\xbd\\xf0\\x9f\\x98\\x80\"\nthe text stores 11 bytes (its closing zero byte included); the record takes 13 bytes"}}}
# A change whose text is a lone high half: one more U+FFFD, one unit, in front.
raw Content-Length: 223\r\n\r\n{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///s.rc","version":2},"contentChanges":[{"range":{"start":{"line":3,"character":3},"end":{"line":3,"character":3}},"text":"\\ud800"}]}}
--> {"jsonrpc":"2.0","id":3,"method":"textDocument/diagnostic","params":{"textDocument":{"uri":"file:///s.rc"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":2,"diagnostics":[{"code":"MESSAGE_DUPLICATED","range":{"start":{"line":3,"character":10},"end":{"line":3,"character":11}}}]}}
<-- {"id":3,"result":{"kind":"full","items":[{"code":"MESSAGE_DUPLICATED","range":{"start":{"line":3,"character":10},"end":{"line":3,"character":11}}}]}}
# An escape that is no \u escape at all is still refused.
raw Content-Length: 68\r\n\r\n{"jsonrpc":"2.0","id":4,"method":"shutdown","params":{"x":"\\uzzzz"}}
<-- {"id":null,"error":{"code":-32700}}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
