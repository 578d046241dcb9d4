# Formatting a range: only the statements that touch its lines change. A range
# that ends at the start of a line does not take that line in. Positions count
# UTF-16 code units: the é before the range is one character.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}
<-- {"id":1,"result":"<any>"}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///r.rc","languageId":"velkrc","version":1,"text":"begin\nbegin message\noutput a.msg\n1   \"é\"\n2   \"b\"\n3   \"c\"\nend message\nend\n"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"diagnostics":[]}}
# Lines 4 and 5 (from 0): from inside 2 "b" up to the start of 3 "c".
--> {"jsonrpc":"2.0","id":2,"method":"textDocument/rangeFormatting","params":{"textDocument":{"uri":"file:///r.rc"},"range":{"start":{"line":4,"character":3},"end":{"line":5,"character":0}},"options":{"tabSize":2,"insertSpaces":true}}}
<-- {"id":2,"result":[{"range":{"start":{"line":4,"character":0},"end":{"line":5,"character":0}},"newText":"  2 \"b\"\n"}]}
# The é's line: the edit replaces the whole line, whatever its characters.
--> {"jsonrpc":"2.0","id":3,"method":"textDocument/rangeFormatting","params":{"textDocument":{"uri":"file:///r.rc"},"range":{"start":{"line":3,"character":5},"end":{"line":3,"character":6}},"options":{"tabSize":2,"insertSpaces":true}}}
<-- {"id":3,"result":[{"range":{"start":{"line":3,"character":0},"end":{"line":4,"character":0}},"newText":"  1 \"é\"\n"}]}
--> {"jsonrpc":"2.0","id":4,"method":"textDocument/rangeFormatting","params":{"textDocument":{"uri":"file:///r.rc"},"options":{"tabSize":2,"insertSpaces":true}}}
<-- {"id":4,"error":{"code":-32602}}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
