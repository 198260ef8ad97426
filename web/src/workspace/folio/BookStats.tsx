// The folio's "book": the Open Book's figures, then the layout panel of the selection.
import { NotAvailableYet } from "../placeholder";

type Props = { pageCount: number; spreadCount: number };

export function BookStats({ pageCount, spreadCount }: Props) {
  return (
    <>
      <dl className="book-stats">
        <dt>Pages</dt>
        <dd>{pageCount.toLocaleString()}</dd>
        <dt>Spreads</dt>
        <dd>{spreadCount.toLocaleString()}</dd>
        <dt>Pagination</dt>
        <dd>Active scene</dd>
      </dl>
      <NotAvailableYet name="The book layout panel" />
    </>
  );
}
