// The real application and the real bridge through the MCP SDK's own client: tessary started
// offscreen in a private home, a copy of tessary-mcp in a folder of its own, and raw request
// lines sent to the application's socket with socat.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { makeHome, startApp, stopApp, connect, call } from './app-support.mjs';

const readOnly =
  'query only reads: send one SELECT, WITH, DESCRIBE, SHOW or SUMMARIZE statement.';
const unreadable = "The request couldn't be read.";

// A workbook of three sheets, Jan, Feb and Mar, of one row each, as a zip of its XML parts.
const workbook = `
import sys, zipfile
NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \\
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
months = ['Jan', 'Feb', 'Mar']
parts = {
    '[Content_Types].xml': '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
    'xl/workbook.xml': f'<?xml version="1.0"?><workbook {NS}><sheets>' + ''.join(
        f'<sheet name="{m}" sheetId="{i + 1}" r:id="rId{i + 1}"/>' for i, m in enumerate(months))
        + '</sheets></workbook>',
    'xl/_rels/workbook.xml.rels': '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        + ''.join(f'<Relationship Id="rId{i + 1}" Target="worksheets/sheet{i + 1}.xml"/>'
                  for i in range(3)) + '</Relationships>',
}
for i, m in enumerate(months):
    parts[f'xl/worksheets/sheet{i + 1}.xml'] = (
        f'<?xml version="1.0"?><worksheet {NS}><sheetData>'
        '<row r="1"><c r="A1" t="inlineStr"><is><t>item</t></is></c>'
        '<c r="B1" t="inlineStr"><is><t>cost</t></is></c></row>'
        f'<row r="2"><c r="A2" t="inlineStr"><is><t>{m}</t></is></c><c r="B2"><v>{i}</v></c></row>'
        '</sheetData></worksheet>')
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items():
        z.writestr(name, text)
`;

// One raw line to the application's socket, as another client would send it.
function raw(where, line) {
  const answer = execFileSync('socat', ['-t', '20', '-', `UNIX-CONNECT:${where.socket}`], {
    input: `${line}\n`,
    encoding: 'utf8',
  });
  return JSON.parse(answer);
}

describe('the application through the bridge', () => {
  const where = makeHome();
  const { home } = where;
  let running;
  let client;
  const orders = path.join(home, 'orders.csv');
  fs.writeFileSync(orders, 'id,item,total\n1,pen,2.5\n2,ink,\n3,pad,7\n');
  fs.writeFileSync(path.join(home, 'x.csv'), 'a,b\n1,2\n');
  const book = path.join(home, 'budget.xlsx');
  execFileSync('python3', ['-c', workbook, book]);
  const fifo = path.join(home, 'pipe.csv');
  execFileSync('mkfifo', [fifo]);

  before(async () => {
    running = await startApp(where);
    client = await connect(where);
  });
  after(async () => {
    await client?.close();
    if (running) await stopApp(where, running);
  });

  const description = {
    table: 'orders',
    rows: 3,
    file: orders,
    columns: [
      { name: 'id', type: 'BIGINT' },
      { name: 'item', type: 'VARCHAR' },
      { name: 'total', type: 'DOUBLE' },
    ],
  };

  // In order: each case sees the tables the ones before it opened.
  const cases = [
    ['open_file on a file', 'open_file', { path: orders }, (r) => assert.deepEqual(r, description)],
    ['open_file on a bare name', 'open_file', { path: 'orders.csv' }, (r) => assert.deepEqual(r, {
      error: "Give the file's full path: Tessary doesn't know which folder you are in.",
    })],
    ['an open file is not read again', 'open_file', { path: orders },
      (r) => assert.deepEqual(r, description)],
    ['summarize with one table open', 'summarize', {}, (r) => {
      assert.equal(r.table, 'orders');
      assert.equal(r.columns.length, 3);
      for (const column of r.columns)
        assert.deepEqual(Object.keys(column).sort(), ['approx_unique', 'avg', 'column_name',
          'column_type', 'count', 'max', 'min', 'null_percentage']);
      assert.deepEqual(r.columns.map((c) => c.column_name), ['id', 'item', 'total']);
      assert.equal(r.columns[1].avg, null);
    }],
    ['open_file in the home folder', 'open_file', { path: '~/x.csv' },
      (r) => assert.equal(r.file, path.join(home, 'x.csv'))],
    ['summarize with two open', 'summarize', {},
      (r) => assert.deepEqual(r, { error: 'Say which `table`: orders, x.' })],
    ['a three-sheet workbook', 'open_file', { path: book }, (r) => {
      assert.equal(r.tables.length, 3);
      assert.deepEqual(r.tables.map((t) => t.file), [book, book, book]);
      assert.deepEqual(r.tables.map((t) => t.rows), [1, 1, 1]);
    }],
    ['list_tables', 'list_tables', {}, (r) => assert.equal(r.tables.length, 5)],
    ['query of 201 rows', 'query', { sql: 'SELECT range AS n FROM range(201)' }, (r) => {
      assert.equal(r.rows.length, 200);
      assert.equal(r.row_count, 200);
      assert.equal(r.truncated, true);
      assert.deepEqual(r.columns, ['n']);
      assert.deepEqual(r.rows[199], ['199']);
    }],
    ['a 2,500-character value', 'query', { sql: "SELECT repeat('x', 2500) AS v" },
      (r) => assert.equal(r.rows[0][0], 'x'.repeat(2000) + '\u2026')],
    ['NULL', 'query', { sql: 'SELECT total FROM orders WHERE id = 2' },
      (r) => assert.deepEqual(r, { columns: ['total'], rows: [[null]], row_count: 1,
                                   truncated: false })],
    ['a pragma', 'query', { sql: 'PRAGMA database_list' },
      (r) => assert.deepEqual(r, { error: readOnly })],
    ['an explain', 'query', { sql: 'EXPLAIN SELECT 1' },
      (r) => assert.deepEqual(r, { error: readOnly })],
    ['an update', 'query', { sql: "UPDATE orders SET item = 'x'" },
      (r) => assert.deepEqual(r, { error: readOnly })],
    ['show', 'show', { sql: 'SELECT item FROM orders WHERE total > 2' },
      (r) => assert.deepEqual(r, { shown: true, rows: 2, columns: ['item'] })],
    ['the rows shown are the query result', 'list_tables', {}, (r) => {
      const result = r.tables.find((t) => t.table === 'query_result');
      assert.equal(result.note, 'The rows of the last query run in Tessary.');
      assert.equal(result.rows, 2);
    }],
    ['show of an update', 'show', { sql: "UPDATE orders SET item = 'x'" },
      (r) => assert.deepEqual(r, { error: 'show takes one statement that gives rows.' })],
    ['a tool in another case', 'Query', { sql: 'SELECT 1' },
      (r) => assert.deepEqual(r, { error: 'Tessary has no tool called Query.' })],
  ];
  for (const [name, tool, args, check] of cases)
    test(name, async () => check(await call(client, tool, args)));

  test('a pipe is refused at once', async () => {
    const began = Date.now();
    assert.deepEqual(await call(client, 'open_file', { path: fifo }),
                     { error: `There is no file at ${fifo}.` });
    assert.ok(Date.now() - began < 5000);
    // Nothing waits on the pipe: the engine answers the next question.
    assert.equal((await call(client, 'query', { sql: 'SELECT 1 AS one' })).row_count, 1);
  });

  test('raw lines that are no request', () => {
    for (const line of ['list_tables', '[{"tool":"list_tables"}]', '{"tool":1}', ''])
      assert.deepEqual(raw(where, line), { ok: false, error: unreadable }, line);
    assert.deepEqual(raw(where, '{"tool":"list_tables"}').ok, true);
  });
});

describe('the application with agents switched off', () => {
  test('refuses every request in one sentence', async () => {
    const where = makeHome({ agentsOn: false });
    const running = await startApp(where);
    const client = await connect(where);
    try {
      assert.deepEqual(await call(client, 'list_tables'), {
        error: 'Agents are switched off in Tessary. Only the person can turn them on, in ' +
          'Tessary under Agents.',
      });
      assert.deepEqual(raw(where, '{"tool":"list_tables"}'), {
        ok: false,
        error: 'Agents are switched off in Tessary. Only the person can turn them on, in ' +
          'Tessary under Agents.',
      });
      assert.deepEqual(raw(where, '{"tool":1}'), { ok: false, error: unreadable });
    } finally {
      await client.close();
      await stopApp(where, running);
    }
  });
});
