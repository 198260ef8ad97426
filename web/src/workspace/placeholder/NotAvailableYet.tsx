// The honest place of a view that a later build brings: the shell's frame stays, the
// view says plainly that it is not here yet.
export function NotAvailableYet({ name }: { name: string }) {
  return (
    <section className="not-available" role="status">
      <h2>{name}</h2>
      <p>{name} is not available yet in this build.</p>
    </section>
  );
}
