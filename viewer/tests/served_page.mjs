// The viewer page served for the conversion tests and benchmark, with the
// save dialog stood in for. The dialog cannot be driven headless: the page
// is served from http://127.0.0.1 on a port of the system's choosing (a
// secure context, where the Origin Private File System works, which it does
// not for a page opened from a file), and an init script stands in for
// showSaveFilePicker, handing the page the file "saved.html" of that file
// system. The saved file is read back from there in slices and hashed, in
// bounded memory, as is the tool's report.
import crypto from "node:crypto";
import fs from "node:fs";
import http from "node:http";

// The slices in which a saved file is read back from the page.
const kSlice = 16 << 20;

// Serves the page alone from 127.0.0.1, on a port of the system's choosing.
export async function ServePage(page) {
  const bytes = fs.readFileSync(page);
  const server = http.createServer((request, response) => {
    if (request.url !== "/index.html") return response.writeHead(404).end();
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(bytes);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/index.html`, close: () => server.close() };
}

// The served page in a new tab of `browser` (or of a context), with
// everything it loads and says recorded; with `picker`, the save dialog
// answers with the file "saved.html" of the Origin Private File System, and
// records the name it was asked to suggest; without, the page has no save
// dialog. Setting `window.nextAnswer` in the page makes the dialog's next
// answer "refused" (the reader closed it) or "full" (a file "full.html"
// whose every write fails for want of room).
export async function OpenServed(browser, url, { picker }) {
  const tab = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const seen = { requests: [], errors: [] };
  tab.on("request", (request) => seen.requests.push(request.url()));
  tab.on("console", (message) => message.type() === "error" && seen.errors.push(message.text()));
  tab.on("pageerror", (error) => seen.errors.push(error.message));
  await tab.addInitScript((picker) => {
    if (!picker) {
      delete window.showSaveFilePicker;
      return;
    }
    window.showSaveFilePicker = async ({ suggestedName }) => {
      window.suggestedName = suggestedName;
      const answer = window.nextAnswer;
      delete window.nextAnswer;
      if (answer === "refused") throw new DOMException("The user aborted a request.", "AbortError");
      if (answer === "full") {
        const full = async () => {
          throw new DOMException("No room left.", "QuotaExceededError");
        };
        return { name: "full.html", createWritable: async () => ({ write: full, close: full, abort: async () => {} }) };
      }
      const root = await navigator.storage.getDirectory();
      return root.getFileHandle("saved.html", { create: true });
    };
  }, picker);
  await tab.goto(url);
  return { tab, seen };
}

// The hash and size of a file read in slices of kSlice bytes.
function HashOf(readSlice) {
  return async () => {
    const hash = crypto.createHash("sha256");
    let size = 0;
    for (let slice; (slice = await readSlice(size)).length !== 0; size += slice.length) hash.update(slice);
    return { size, sha256: hash.digest("hex") };
  };
}

export const NativeHash = (file) => {
  const fd = fs.openSync(file, "r");
  const buffer = Buffer.alloc(kSlice);
  return HashOf(async (at) => buffer.subarray(0, fs.readSync(fd, buffer, 0, kSlice, at)))().finally(() => fs.closeSync(fd));
};

// The file that the page saved, read back from its file system.
export const SavedHash = (tab) =>
  HashOf(async (at) => {
    const base64 = await tab.evaluate(async ({ at, size }) => {
      const root = await navigator.storage.getDirectory();
      const file = await (await root.getFileHandle("saved.html")).getFile();
      const url = await new Promise((resolve, reject) => {
        const reader = new FileReader();
        reader.onload = () => resolve(reader.result);
        reader.onerror = () => reject(reader.error);
        reader.readAsDataURL(file.slice(at, at + size));
      });
      return url.slice(url.indexOf(",") + 1);
    }, { at, size: kSlice });
    return Buffer.from(base64, "base64");
  })();
