// The failure banner at the foot of the window, with "Retry" where a save can be tried again.
type Props = { text: string; onRetry?: () => void; className?: string };

export function FailureBanner({ text, onRetry, className = "global-error" }: Props) {
  return (
    <div className={className} role="alert">
      {text}
      {onRetry !== undefined && (
        <button type="button" onClick={onRetry}>
          Retry
        </button>
      )}
    </div>
  );
}
