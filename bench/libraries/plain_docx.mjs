// A plain Word document built in-process with the popular JavaScript DOCX
// library, for comparison with Tallowick's export: PAGES pages, each its own
// section holding one table of ROWS x COLS cells with a short number in
// every cell. Prints the median milliseconds of building and saving it.
//
// Usage: node plain_docx.mjs PAGES ROWS COLS OUT.docx [REPEATS]
import { writeFileSync } from "node:fs";
import { performance } from "node:perf_hooks";
import {
    Document,
    Packer,
    Paragraph,
    SectionType,
    Table,
    TableCell,
    TableRow,
} from "docx";

function build(pages, rows, cols) {
    let n = 0;
    const sections = [];
    for (let page = 0; page < pages; ++page) {
        const tableRows = [];
        for (let r = 0; r < rows; ++r) {
            const cells = [];
            for (let c = 0; c < cols; ++c) {
                n += 1;
                cells.push(new TableCell({ children: [new Paragraph(String(n % 100))] }));
            }
            tableRows.push(new TableRow({ children: cells }));
        }
        sections.push({
            properties: { type: SectionType.NEXT_PAGE },
            children: [new Table({ rows: tableRows })],
        });
    }
    return new Document({ sections });
}

const [pages, rows, cols] = process.argv.slice(2, 5).map(Number);
const path = process.argv[6 - 1];
const repeats = Number(process.argv[6] ?? 3);
const times = [];
for (let i = 0; i < repeats; ++i) {
    const start = performance.now();
    const buffer = await Packer.toBuffer(build(pages, rows, cols));
    writeFileSync(path, buffer);
    times.push(performance.now() - start);
}
times.sort((a, b) => a - b);
console.log(times[Math.floor(times.length / 2)].toFixed(1));
