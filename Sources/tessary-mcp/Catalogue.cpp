/*
 * Supplies the fixed text an MCP client is given: a JSON list that describes each tool, and a
 * longer guide in prose. Both are kept as literals in the program and turned into their final form
 * on the first call that asks for them, one by parsing, the other by joining paragraphs. Later
 * calls hand back the same object by reference, so the work is done once and callers share one
 * copy. The two texts overlap: the 200-row limit, the two-minute wait for approval and the tool
 * names stand in both, so a change to one has to be carried over to the other by hand.
 */
#include "Catalogue.h"

namespace Catalogue {

namespace {

// Checked as JSON when tools() first parses it, not when the program is built, so a stray comma
// here compiles and then fails at run time. The order of the array is the order clients see. The
// schemas carry part of the rules and the descriptions the rest: edit_cells requires just `column`
// and `reason`, so the choice between `value` and `expression`, and that no `where` means every
// row, are told in words, while delete_rows lists `where` as required. add_rows is marked as not
// destructive because it leaves existing rows alone.
constexpr const char *toolsText = R"json([
{
  "name": "list_tables",
  "description": "List the data files open in Tessary as tables: each one's table name, file path, row count, and columns with types. Call this first.",
  "inputSchema": {"type": "object", "properties": {}, "additionalProperties": false},
  "annotations": {"readOnlyHint": true}
},
{
  "name": "open_file",
  "description": "Open a CSV, TSV, JSON, JSON Lines, Parquet or Excel (.xlsx, .xls) file in Tessary so it can be queried. Returns its table name, row count and columns; an Excel workbook gives one table per sheet. A file that is already open is not read again.",
  "inputSchema": {
    "type": "object",
    "properties": {
      "path": {"type": "string", "description": "The file's full path. ~ is allowed."}
    },
    "required": ["path"],
    "additionalProperties": false
  },
  "annotations": {"readOnlyHint": true}
},
{
  "name": "summarize",
  "description": "Every column of a table at once: type, min, max, approximate distinct count, average for numbers, and the percentage of empty values. Use it to learn a file before querying it.",
  "inputSchema": {
    "type": "object",
    "properties": {
      "table": {"type": "string", "description": "A table name from list_tables. May be left out when only one file is open."}
    },
    "additionalProperties": false
  },
  "annotations": {"readOnlyHint": true}
},
{
  "name": "query",
  "description": "Run one read-only SQL statement (DuckDB dialect) over the open files and get the rows back. At most 200 rows; `truncated` says when there were more. Tables are named as in list_tables; query_result is the last result shown in the app.",
  "inputSchema": {
    "type": "object",
    "properties": {
      "sql": {"type": "string", "description": "One SELECT, WITH, DESCRIBE, SHOW or SUMMARIZE statement."}
    },
    "required": ["sql"],
    "additionalProperties": false
  },
  "annotations": {"readOnlyHint": true}
},
{
  "name": "show",
  "description": "Run one read-only SQL statement in Tessary and put its rows on screen for the person, as a table they can sort, filter and export. Brings Tessary to the front. Returns the row count and column names, not the rows.",
  "inputSchema": {
    "type": "object",
    "properties": {
      "sql": {"type": "string", "description": "One SELECT or WITH statement."}
    },
    "required": ["sql"],
    "additionalProperties": false
  },
  "annotations": {"readOnlyHint": true}
},
{
  "name": "edit_cells",
  "description": "Ask the person to approve setting one column's cells, in the rows a condition picks, to a value or to what a SQL expression gives. Tessary shows them the cells before and after and waits up to two minutes for their click. Approved, the change is in the table unsaved and undoable; the person saves it. Returns how many cells changed.",
  "inputSchema": {
    "type": "object",
    "properties": {
      "table": {"type": "string", "description": "A table name from list_tables. May be left out when only one file is open."},
      "column": {"type": "string", "description": "The column to set."},
      "value": {"type": ["string", "null"], "description": "The text every picked cell becomes, read as the column's type; null empties the cells. Use this or `expression`."},
      "expression": {"type": "string", "description": "A SQL expression over the row for what each cell becomes, e.g. upper(name) or total * 1.1."},
      "where": {"type": "string", "description": "A SQL condition that picks the rows, e.g. status = 'open' AND total > 100. Left out, every row."},
      "reason": {"type": "string", "description": "One plain sentence on why, shown to the person in the approval window."}
    },
    "required": ["column", "reason"],
    "additionalProperties": false
  },
  "annotations": {"readOnlyHint": false, "destructiveHint": true}
},
{
  "name": "delete_rows",
  "description": "Ask the person to approve deleting the rows a condition picks. Tessary shows them the rows and waits up to two minutes for their click. Approved, the rows are gone from the table, unsaved and undoable; the person saves it. Returns how many rows were deleted.",
  "inputSchema": {
    "type": "object",
    "properties": {
      "table": {"type": "string", "description": "A table name from list_tables. May be left out when only one file is open."},
      "where": {"type": "string", "description": "A SQL condition that picks the rows to delete."},
      "reason": {"type": "string", "description": "One plain sentence on why, shown to the person in the approval window."}
    },
    "required": ["where", "reason"],
    "additionalProperties": false
  },
  "annotations": {"readOnlyHint": false, "destructiveHint": true}
},
{
  "name": "add_rows",
  "description": "Ask the person to approve adding up to 200 rows at the end of a table. Tessary shows them the rows and waits up to two minutes for their click. Approved, the rows are in the table, unsaved and undoable; the person saves it.",
  "inputSchema": {
    "type": "object",
    "properties": {
      "table": {"type": "string", "description": "A table name from list_tables. May be left out when only one file is open."},
      "rows": {"type": "array", "items": {"type": "object"}, "description": "The rows: each an object of column name to value. A column left out is empty."},
      "reason": {"type": "string", "description": "One plain sentence on why, shown to the person in the approval window."}
    },
    "required": ["rows", "reason"],
    "additionalProperties": false
  },
  "annotations": {"readOnlyHint": false, "destructiveHint": false}
}
])json";

// Five paragraphs, one empty line between them, no line feed at the end.
constexpr const char *paragraphs[] = {
    "Tessary is the person's viewer for data files on this computer: CSV, TSV, JSON, Parquet and "
    "Excel (.xlsx, .xls). Each open file is a table you can query with SQL (DuckDB's dialect), "
    "and a query can join several files. Use it instead of reading a large data file into your "
    "context or writing a script to parse it: a file of millions of rows is ready in about a "
    "second, and a query over it comes back in milliseconds.",
    "Start with list_tables: it names each open file's table, its columns with their types, and "
    "how many rows it has. To work on a file that isn't open, call open_file with its full path; "
    "it joins the person's sidebar without taking them away from what they are looking at.",
    "query runs one statement that reads: SELECT, WITH, DESCRIBE, SHOW or SUMMARIZE. It returns "
    "at most 200 rows, every value as text and null for an empty one; `truncated` says when "
    "there were more. Aggregate in SQL instead of pulling rows to count them. Quote a column "
    "whose name has spaces with double quotes. summarize gives every column's type, range, "
    "distinct count and share of empty values in one call, which is the quickest way to learn "
    "what a file holds.",
    "show runs a statement in the app and brings its rows on screen as Query Result, for when "
    "the person should look at a result themselves, as a table they can sort, filter and export. "
    "Say in a line what you are showing.",
    "You can ask to change a file's table with edit_cells, delete_rows and add_rows (CSV, TSV, "
    "JSON, Parquet and Excel tables; not a query's result). Each one opens a window in Tessary "
    "that shows the person what would change, and waits up to two minutes for their click: say "
    "in one line what you are about to ask for and that a Tessary window will appear, then call. "
    "Give `reason` in one plain sentence. After a no, leave it and ask the person what they "
    "want; don't try the same change another way. An approved change is in Tessary's table, "
    "unsaved: the person saves it with Ctrl+S or takes it back with Ctrl+Z. You can't save, "
    "write or export a file through Tessary; if they want a result kept, show it and tell them "
    "Export is in the toolbar. When Tessary says agents or their changes are switched off, only "
    "the person can change that, in Tessary under Agents.",
};

} // namespace

// The reference stays good until the program's static objects are destroyed, so a caller may keep
// it without copying. It is const because all callers share the one list; a caller that wants to
// alter an entry has to copy it first.
const nlohmann::json &tools()
{
    // A local static is set up once, even when several threads arrive together: the others wait
    // for the first. parse() throws on malformed text, and the static then counts as not set up,
    // so the next call would try again and throw again. Array order survives parsing, but
    // nlohmann's default object type sorts its keys, so a tool written out again starts with
    // "annotations" and not "name".
    static const nlohmann::json list = nlohmann::json::parse(toolsText);
    return list;
}

// Like tools(), gives a reference to one shared constant text that lasts as long as the program's
// static objects, so repeated calls cost no joining.
const std::string &instructions()
{
    // The lambda is called on the spot, which lets a loop build the text while the static itself
    // stays const. It runs on the first call alone.
    static const std::string text = [] {
        std::string joined;
        // Goes by array elements, not by source lines: neighbouring literals with no comma between
        // them are one paragraph already at compile time. A comma forgotten between two paragraphs
        // would therefore run them together with no error, and an extra one inside a paragraph
        // would split it.
        for (const char *paragraph : paragraphs) {
            // The separator goes in front of a paragraph rather than after it, so none is left at
            // the end: five paragraphs get four separators. The test takes an empty `joined` to
            // mean the first paragraph, which holds as long as the first entry of the array isn't
            // an empty string.
            if (!joined.empty())
                joined += "\n\n";
            joined += paragraph;
        }
        return joined;
    }();
    return text;
}

} // namespace Catalogue
