-- A real editor with velkls attached: headless Neovim opens a broken script,
-- waits for the diagnostics and checks their places, asks for the outline,
-- applies the quick fix and checks that the buffer then compiles with velkc.
-- Run as: VELKLS=... VELKC=... SCRIPT=... nvim --headless --clean -u NONE -c "luafile editor_test.lua"
local velkls, velkc, script = os.getenv("VELKLS"), os.getenv("VELKC"), os.getenv("SCRIPT")
local failures = 0

local function fail(what)
  io.stderr:write("FAIL: " .. what .. "\n")
  failures = failures + 1
end

local function finish()
  io.stderr:write(failures == 0 and "editor test passed\n" or "editor test failed\n")
  vim.cmd(failures == 0 and "qall!" or "cquit!")
end

local ok, err = pcall(function()
  vim.cmd("edit " .. vim.fn.fnameescape(script))
  local buf = vim.api.nvim_get_current_buf()
  local client_id
  if os.getenv("USE_FTPLUGIN") == "1" then
    -- The project's filetype plugin knows the script by its content and starts velkls.
    if vim.bo[buf].filetype ~= "velkrc" then fail("the script is not taken as velkrc") end
    vim.wait(5000, function() return next(vim.lsp.buf_get_clients(buf)) ~= nil end, 20)
    local attached = vim.lsp.buf_get_clients(buf)
    for id, _ in pairs(attached) do client_id = id end
  else
    client_id = vim.lsp.start_client({
      name = "velkls",
      cmd = { velkls },
      root_dir = vim.fn.fnamemodify(script, ":h"),
    })
    if client_id then vim.lsp.buf_attach_client(buf, client_id) end
  end
  if not client_id then
    fail("velkls did not start")
    return
  end

  -- The script has one fault: number 1 used twice, the second time on line 5
  -- (0-based 4), where the repeated number stands in the first column.
  local got = vim.wait(10000, function() return #vim.diagnostic.get(buf) > 0 end, 20)
  if not got then
    fail("no diagnostics arrived")
    return
  end
  local diags = vim.diagnostic.get(buf)
  if #diags ~= 1 then fail("expected 1 diagnostic, got " .. #diags) end
  local d = diags[1]
  if d.lnum ~= 4 or d.col ~= 0 or d.end_lnum ~= 4 or d.end_col ~= 1 then
    fail(string.format("diagnostic at %d:%d-%d:%d, not 4:0-4:1", d.lnum, d.col, d.end_lnum, d.end_col))
  end
  if d.severity ~= vim.diagnostic.severity.ERROR then fail("the duplicate is not an error") end
  if d.source ~= "velkc" then fail("source is " .. tostring(d.source)) end

  local client = vim.lsp.get_client_by_id(client_id)
  local outline = client.request_sync("textDocument/documentSymbol",
    { textDocument = vim.lsp.util.make_text_document_params(buf) }, 5000, buf)
  if not outline or outline.err or not outline.result then
    fail("no outline")
  else
    local sections = outline.result
    if #sections ~= 1 then fail("expected 1 section in the outline, got " .. #sections) end
    local children = sections[1] and sections[1].children or {}
    if #children ~= 3 then fail("expected 3 messages in the section, got " .. #children) end
  end

  local actions = client.request_sync("textDocument/codeAction", {
    textDocument = vim.lsp.util.make_text_document_params(buf),
    range = { start = { line = 4, character = 0 }, ["end"] = { line = 4, character = 1 } },
    context = { diagnostics = vim.lsp.diagnostic.get_line_diagnostics(buf, 4) },
  }, 5000, buf)
  if not actions or actions.err or not actions.result or #actions.result == 0 then
    fail("no quick fix offered")
    return
  end
  vim.lsp.util.apply_workspace_edit(actions.result[1].edit, client.offset_encoding)
  -- The highest number is 3, so the repeated 1 becomes 4.
  local line = vim.api.nvim_buf_get_lines(buf, 4, 5, false)[1]
  if line ~= '4 "World"' then fail("line 5 after the fix is '" .. tostring(line) .. "'") end
  vim.cmd("write")
  local out = vim.fn.system({ velkc, "--check", script })
  if vim.v.shell_error ~= 0 then fail("the fixed script does not compile: " .. out) end
  -- The server sees the change too: its diagnostics clear.
  local cleared = vim.wait(10000, function() return #vim.diagnostic.get(buf) == 0 end, 20)
  if not cleared then fail("the diagnostics did not clear after the fix") end
  client.stop()
end)
if not ok then fail("error: " .. tostring(err)) end
finish()
