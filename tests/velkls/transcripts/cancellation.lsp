# A request cancelled while it waits is answered with RequestCancelled
# (-32800) and not run; the requests behind it are run as ever. All of this
# reaches the server in one read, so each $/cancelRequest finds the request
# it names still waiting. A cancellation of an id that waits for nothing is
# no message of its own and gets no answer.
#   0  begin
#   1  begin message
#   2  output a.msg
#   3  1 "Hello"
#   4  1 "World"
#   5  end message
#   6  end
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///a.rc","languageId":"velkrc","version":1,"text":"begin\nbegin message\noutput a.msg\n1 \"Hello\"\n1 \"World\"\nend message\nend\n"}}}
--> {"jsonrpc":"2.0","id":2,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///a.rc"}}}
--> {"jsonrpc":"2.0","id":3,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///a.rc"},"position":{"line":3,"character":0}}}
--> {"jsonrpc":"2.0","id":4,"method":"textDocument/foldingRange","params":{"textDocument":{"uri":"file:///a.rc"}}}
--> {"jsonrpc":"2.0","id":"s5","method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///a.rc"}}}
--> {"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":2}}
--> {"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":"s5"}}
--> {"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":77}}
<-- {"id":1,"result":"<any>"}
# Before the first reply about the document, its diagnostics.
<-- {"method":"textDocument/publishDiagnostics","params":{"uri":"file:///a.rc","version":1,"diagnostics":[{"code":"MESSAGE_DUPLICATED"}]}}
<-- {"id":2,"error":{"code":-32800},"result":"<absent>"}
<-- {"id":3,"result":{"contents":{"value":"message 1: \"Hello\"\nthe text stores 6 bytes (its closing zero byte included); the record takes 8 bytes"}}}
# The section folds from its head to its close; the duplicate on line 4 is
# reported and the section read on.
<-- {"id":4,"result":[{"startLine":1,"endLine":5}]}
<-- {"id":"s5","error":{"code":-32800},"result":"<absent>"}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
