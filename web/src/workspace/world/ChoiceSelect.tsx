// A drop-down that acts once per choice and then shows its caption again.
type Props = { label: string; options: ReadonlyArray<{ value: string; text: string }>; onChoose(value: string): void };

export function ChoiceSelect({ label, options, onChoose }: Props) {
  return (
    <select
      aria-label={label}
      value=""
      onChange={(event) => {
        if (event.target.value !== "") onChoose(event.target.value);
      }}
    >
      <option value="">{label}</option>
      {options.map((option) => (
        <option key={option.value} value={option.value}>
          {option.text}
        </option>
      ))}
    </select>
  );
}
