// The list of a find's matches: the total, then each listed match with its
// section and the text around it; choosing one hands it to `onChoose`.
// When the list is complete, `holder` carries data-state="done" and
// data-count, the total.
import { Context, Find, kListedMatches, Match } from "./find";
import { ReportModel } from "./report_model";

export function ListFind(holder: HTMLElement, model: ReportModel, query: string,
                         onChoose: (match: Match) => void): void {
  holder.dataset.state = "running";
  if (query === "") {
    holder.replaceChildren();
    holder.dataset.count = "0";
    holder.dataset.state = "done";
    return;
  }
  const result = Find(model, query);
  const document = holder.ownerDocument;
  const head = document.createElement("div");
  head.className = "find-head";
  head.textContent = result.total === 0 ? "No match" :
    `${result.total.toLocaleString("en")} match${result.total === 1 ? "" : "es"}` +
    (result.total > kListedMatches ? `, the first ${kListedMatches} listed` : "");
  const list = document.createElement("ol");
  for (const match of result.matches) {
    const item = document.createElement("li");
    const section = model.sections[match.section];
    item.dataset.section = String(section.key);
    const where = document.createElement("span");
    where.className = "find-where";
    where.textContent = section.key < 0 ? "table" : `#${section.key} ${model.entries[section.key].tag}`;
    const context = Context(model, match);
    const hit = document.createElement("mark");
    hit.textContent = context.text;
    item.append(where, ` ${context.before}`, hit, context.after);
    item.tabIndex = 0;
    item.onclick = () => onChoose(match);
    item.onkeydown = (event) => {
      if (event.key === "Enter") onChoose(match);
    };
    list.appendChild(item);
  }
  holder.replaceChildren(head, list);
  holder.dataset.count = String(result.total);
  holder.dataset.state = "done";
}
