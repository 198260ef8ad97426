// Shown while the session's active scene names no scene of the project.
type Props = { onAddLooseScene(): void; onClose(): void };

export function NoScenesCard({ onAddLooseScene, onClose }: Props) {
  return (
    <main className="welcome">
      <section className="welcome-card">
        <h2>No scenes</h2>
        <div className="welcome-actions">
          <button type="button" onClick={onAddLooseScene}>
            Add loose scene
          </button>
          <button type="button" onClick={onClose}>
            Close project
          </button>
        </div>
      </section>
    </main>
  );
}
