// The folio's row of tabs.
import { kFolioTabs, type FolioTab } from "./folioStore";

type Props = { tab: FolioTab; onTab(tab: FolioTab): void };

export function FolioTabs({ tab, onTab }: Props) {
  return (
    <div className="folio-tabs" role="tablist">
      {kFolioTabs.map((name) => (
        <button
          key={name}
          type="button"
          role="tab"
          aria-selected={name === tab}
          className={name === tab ? "active" : undefined}
          onClick={() => onTab(name)}
        >
          {name}
        </button>
      ))}
    </div>
  );
}
