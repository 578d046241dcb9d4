# A change whose positions lie outside the document is applied as the
# protocol's own document type clamps it: a negative line or character to the
# start of the document or of the line, a line past the last to the end of
# the text. A window/logMessage warning (type 2) names each such position and
# the place it was taken as; the document's diagnostics come first, as before
# anything the server sends. A character past its line's end is that line's
# end, as the protocol says, and no warning.
#   0  begin
#   1  begin message
#   2  output a.msg
#   3  1 "x"
#   4  1 "y"
#   5  end message
#   6  (the empty line after the last line break)
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
<-- {"id":1,"result":"<any>"}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///o.rc","languageId":"velkrc","version":1,"text":"begin\nbegin message\noutput a.msg\n1 \"x\"\n1 \"y\"\nend message\n"}}}
# From character -7 of line 4 (its start) to character 1: the second 1 becomes
# 2. Only the missing end of the script is left, where the input ends.
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///o.rc","version":2},"contentChanges":[{"range":{"start":{"line":4,"character":-7},"end":{"line":4,"character":1}},"text":"2"}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"uri":"file:///o.rc","version":2,"diagnostics":[{"code":"UNEXPECTED_END","range":{"start":{"line":6,"character":0}}}]}}
<-- {"method":"window/logMessage","params":{"type":2,"message":"velkls: a change to file:///o.rc names line 4, character -7, outside the document; it was taken as line 4, character 0"}}
# Line 50 is past the last line: the end of the text, where "end" is added.
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///o.rc","version":3},"contentChanges":[{"range":{"start":{"line":50,"character":0},"end":{"line":50,"character":0}},"text":"end\n"}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":3,"diagnostics":[]}}
<-- {"method":"window/logMessage","params":{"type":2,"message":"velkls: a change to file:///o.rc names line 50, character 0, outside the document; it was taken as line 6, character 0"}}
<-- {"method":"window/logMessage","params":{"type":2,"message":"velkls: a change to file:///o.rc names line 50, character 0, outside the document; it was taken as line 6, character 0"}}
# Negative lines are the start of the document: an empty range there, so the
# text stays as it is.
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///o.rc","version":4},"contentChanges":[{"range":{"start":{"line":-3,"character":2},"end":{"line":-1,"character":0}},"text":""}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":4,"diagnostics":[]}}
<-- {"method":"window/logMessage","params":{"type":2,"message":"velkls: a change to file:///o.rc names line -3, character 2, outside the document; it was taken as line 0, character 0"}}
<-- {"method":"window/logMessage","params":{"type":2,"message":"velkls: a change to file:///o.rc names line -1, character 0, outside the document; it was taken as line 0, character 0"}}
# Character 40 of line 1 is the end of "begin message": no warning.
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///o.rc","version":5},"contentChanges":[{"range":{"start":{"line":1,"character":40},"end":{"line":1,"character":40}},"text":" "}]}}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":5,"diagnostics":[]}}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
