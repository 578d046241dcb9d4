# Diagnostics after open and after each change (each followed by a request,
# before whose reply the server publishes what it has not yet published): the
# duplicated number 1 on line 5 (0-based 4) is an error whose range is the
# number itself, with the first use on line 4 as its related information;
# fixing it clears the list; an incremental edit across lines brings a new fault.
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
<-- {"id":1,"result":"<any>"}
--> {"jsonrpc":"2.0","method":"initialized","params":{}}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///w/a.rc","languageId":"velkrc","version":1,"text":"begin\nbegin message\noutput a.msg\n1 \"Hello\"\n1 \"World\"\nend message\nend\n"}}}
--> {"jsonrpc":"2.0","id":500,"method":"textDocument/diagnostic","params":{"textDocument":{"uri":"file:///w/a.rc"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"uri":"file:///w/a.rc","version":1,"diagnostics":[{"range":{"start":{"line":4,"character":0},"end":{"line":4,"character":1}},"severity":1,"code":"MESSAGE_DUPLICATED","source":"velkc","message":"message number 1 is used twice","relatedInformation":[{"location":{"uri":"file:///w/a.rc","range":{"start":{"line":3,"character":0},"end":{"line":3,"character":1}}},"message":"first used here"}]}]}}
<-- {"id":500,"result":{"kind":"full"}}
# The second 1 becomes 2: a change that fixes the error.
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///w/a.rc","version":2},"contentChanges":[{"range":{"start":{"line":4,"character":0},"end":{"line":4,"character":1}},"text":"2"}]}}
--> {"jsonrpc":"2.0","id":501,"method":"textDocument/diagnostic","params":{"textDocument":{"uri":"file:///w/a.rc"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"uri":"file:///w/a.rc","version":2,"diagnostics":[]}}
<-- {"id":501,"result":{"kind":"full"}}
# From the end of line 4 to the middle of "World" on line 5, across the line
# break: the two entries join into one line, 1 "Hello" 2 "World".
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///w/a.rc","version":3},"contentChanges":[{"range":{"start":{"line":3,"character":9},"end":{"line":4,"character":5}},"text":" 2 \"Wo"}]}}
--> {"jsonrpc":"2.0","id":502,"method":"textDocument/diagnostic","params":{"textDocument":{"uri":"file:///w/a.rc"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":3,"diagnostics":[]}}
<-- {"id":502,"result":{"kind":"full"}}
# Several changes in one message, applied in order: line 4 then holds
# 1 "Hello" 1 "World", whose second 1 stands at character 10.
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///w/a.rc","version":4},"contentChanges":[{"range":{"start":{"line":3,"character":10},"end":{"line":3,"character":11}},"text":"1"},{"range":{"start":{"line":3,"character":0},"end":{"line":3,"character":0}},"text":""}]}}
--> {"jsonrpc":"2.0","id":503,"method":"textDocument/diagnostic","params":{"textDocument":{"uri":"file:///w/a.rc"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":4,"diagnostics":[{"range":{"start":{"line":3,"character":10},"end":{"line":3,"character":11}},"code":"MESSAGE_DUPLICATED"}]}}
<-- {"id":503,"result":{"kind":"full"}}
# A full replacement, then close: the list is cleared.
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///w/a.rc","version":5},"contentChanges":[{"text":"begin\nbegin color\noutput a.col\nend color\nend\n"}]}}
<-- {"method":"textDocument/publishDiagnostics","params":{"version":5,"diagnostics":[]}}
<-- {"id":504,"result":{"kind":"full"}}
--> {"jsonrpc":"2.0","id":504,"method":"textDocument/diagnostic","params":{"textDocument":{"uri":"file:///w/a.rc"}}}
--> {"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":"file:///w/a.rc"}}}
<-- {"method":"textDocument/publishDiagnostics","params":{"uri":"file:///w/a.rc","diagnostics":[]}}
--> {"jsonrpc":"2.0","id":2,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///w/a.rc"}}}
<-- {"id":2,"error":{"code":-32602}}
--> {"jsonrpc":"2.0","id":3,"method":"shutdown"}
<-- {"id":3,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
