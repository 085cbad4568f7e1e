// A client of its own process, for a test to kill while its call waits: connects through the
// bridge named by its first argument (HOME the second), prints the bridge's process id, then
// asks for the change in its third argument (JSON) and waits for as long as the approval may.
// The bridge's standard error goes to the file named by the fourth, which outlives this client.
import fs from 'node:fs';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';

const [program, home, change, errors] = process.argv.slice(2);
const transport = new StdioClientTransport({
  command: program,
  args: [],
  env: { HOME: home, PATH: '/nothing' },
  stderr: fs.openSync(errors, 'w'),
});
const client = new Client({ name: 'waiting-client', version: '1.0.0' });
await client.connect(transport);
process.stdout.write(`${JSON.stringify({ bridge: transport.pid })}\n`);
await client.callTool(JSON.parse(change), undefined, { timeout: 300000 });
