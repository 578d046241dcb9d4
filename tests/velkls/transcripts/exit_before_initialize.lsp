# exit is served even before initialize: status 1, as there was no shutdown.
--> {"jsonrpc":"2.0","method":"exit"}
status 1
