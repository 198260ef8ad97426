// The Study's light: its mode and, in "auto", the clock's hour read again each minute.
import { useEffect, useState } from "react";
import { effectiveAtmosphere, kAtmosphereRereadMs, type AtmosphereMode } from "./atmosphere";

const hourNow = () => new Date().getHours();

export function useAtmosphere() {
  const [mode, setMode] = useState<AtmosphereMode>("auto");
  const [hour, setHour] = useState(hourNow);

  useEffect(() => {
    if (mode !== "auto") return;
    setHour(hourNow());
    const timer = setInterval(() => setHour(hourNow()), kAtmosphereRereadMs);
    return () => clearInterval(timer);
  }, [mode]);

  return { mode, setMode, atmosphere: effectiveAtmosphere(mode, hour) };
}
