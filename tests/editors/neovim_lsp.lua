-- The Neovim filetype plugin starts velkls for velkrc scripts, one server
-- per folder: three scripts in two folders get two servers, each script is
-- attached to the server of its own folder, and the Windows resource script
-- beside them gets none. With VELKLS_EXPECTED=0 (velkls not on PATH) no
-- server starts and nothing fails. Run by run_neovim.sh.
local dir = os.getenv('FIXTURE_DIR')
local expected = tonumber(os.getenv('VELKLS_EXPECTED'))
local failures = {}
local function fail(text) table.insert(failures, text) end

local files = { dir .. '/tokens.rc', dir .. '/frame.rc', dir .. '/detect/app.rc', dir .. '/detect/win.rc' }
local buffers = {}
for _, file in ipairs(files) do
  vim.cmd('edit ' .. vim.fn.fnameescape(file))
  buffers[file] = vim.api.nvim_get_current_buf()
end
if vim.v.errmsg ~= '' then fail('error while opening the scripts: ' .. vim.v.errmsg) end

vim.wait(10000, function() return #vim.lsp.get_active_clients() >= expected end, 50)
local active = vim.lsp.get_active_clients()
if #active ~= expected then fail(('%d servers running, not %d'):format(#active, expected)) end

for file, buf in pairs(buffers) do
  local attached = vim.lsp.buf_get_clients(buf)
  local list = {}
  for _, client in pairs(attached) do table.insert(list, client) end
  local want = (expected > 0 and not file:match('win%.rc$')) and 1 or 0
  if #list ~= want then
    fail(('%s: attached to %d servers, not %d'):format(file, #list, want))
  elseif want == 1 then
    local root = vim.fn.fnamemodify(file, ':p:h')
    if list[1].name ~= 'velkls' or list[1].config.root_dir ~= root then
      fail(('%s: attached to %s for %s'):format(file, list[1].name, list[1].config.root_dir))
    end
  end
end

for _, client in ipairs(active) do client.stop(true) end
table.insert(failures, ('%d failures'):format(#failures))
io.stdout:write(table.concat(failures, '\n') .. '\n')
vim.cmd(#failures > 1 and 'cquit' or 'qall!')
