#!/usr/bin/env bash
# Test printers for the tests and CI: two CUPS-PDF queues writing into a folder of the test run.
#
#   scripts/test-printer.sh start DIR   installs CUPS and CUPS-PDF when missing, starts cupsd when it is not
#                                       running, and creates the queues; DIR/printers.env then names them
#   scripts/test-printer.sh stop DIR    deletes the queues and stops cupsd if "start" started it
#
# The queue "<prefix>" has a fully printable page; "<prefix>-Margins" has a PPD whose printable area leaves a
# quarter inch unprintable on every side. Each queue's PDFs land in DIR/out-<queue>. When the spooler cannot be
# run here (not root, no packages, cupsd refuses), "start" still succeeds and DIR/printers.env says why in
# QM_TEST_PRINTER_UNAVAILABLE, so the tests can skip with that reason.
set -uo pipefail

action=${1:-}
dir=${2:-}
if [ -z "$action" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
env_file="$dir/printers.env"
conf_dir=/etc/cups

unavailable() {
  echo "test-printer: $1" >&2
  printf 'QM_TEST_PRINTER_UNAVAILABLE=%q\n' "$1" > "$env_file"
  exit 0
}

spooler_up() { lpstat -r 2>/dev/null | grep -q "is running"; }

start() {
  rm -f "$env_file"
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null || ! sudo -n true 2>/dev/null; then
      unavailable "creating CUPS queues needs root (or password-less sudo)"
    fi
    SUDO=sudo
  else
    SUDO=""
  fi
  local packages=(cups cups-client printer-driver-cups-pdf) missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
      || unavailable "cannot install ${missing[*]}"
  fi
  local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  [ -r "$ppd" ] || unavailable "the CUPS-PDF driver's PPD $ppd is missing"

  if ! spooler_up; then
    $SUDO cupsd >/dev/null 2>&1 || unavailable "cupsd does not start"
    for _ in $(seq 50); do spooler_up && break; sleep 0.1; done
    spooler_up || unavailable "cupsd started but does not answer"
    touch "$dir/started-cupsd"
  fi

  # queue names of this run, so that two runs on one machine do not share queues
  local prefix="QM-Test-$(printf '%s' "$dir" | cksum | cut -d' ' -f1)"
  local plain="$prefix" margins="$prefix-Margins"
  # the quarter-inch PPD: every printable area shrunk by 18 points on each side
  awk '/^\*ImageableArea / {
         match($0, /"[^"]*"/); split(substr($0, RSTART + 1, RLENGTH - 2), v, " ")
         printf "%s\"%g %g %g %g\"\n", substr($0, 1, RSTART - 1), v[1] + 18, v[2] + 18, v[3] - 18, v[4] - 18; next }
       /^\*NickName:/ { print "*NickName: \"CUPS-PDF with quarter-inch margins\""; next }
       { print }' "$ppd" > "$dir/margins.ppd"
  # letter paper as the labels' default
  sed -i 's/^\*DefaultPageSize: .*/*DefaultPageSize: Letter/; s/^\*DefaultPageRegion: .*/*DefaultPageRegion: Letter/;
          s/^\*DefaultImageableArea: .*/*DefaultImageableArea: Letter/; s/^\*DefaultPaperDimension: .*/*DefaultPaperDimension: Letter/' \
      "$dir/margins.ppd"
  sed 's/^\*DefaultPageSize: .*/*DefaultPageSize: Letter/; s/^\*DefaultPageRegion: .*/*DefaultPageRegion: Letter/;
       s/^\*DefaultImageableArea: .*/*DefaultImageableArea: Letter/; s/^\*DefaultPaperDimension: .*/*DefaultPaperDimension: Letter/' \
      "$ppd" > "$dir/plain.ppd"

  for q in "$plain" "$margins"; do
    mkdir -p "$dir/out-$q"
    chmod 1777 "$dir/out-$q"
    # cups-pdf reads cups-pdf-NAME.conf for the device cups-pdf:/NAME
    printf 'Out %s\nLabel 2\nTitlePref 0\nAnonDirName %s\n' "$dir/out-$q" "$dir/out-$q" \
      | $SUDO tee "$conf_dir/cups-pdf-$q.conf" >/dev/null
    local file="$dir/plain.ppd"
    [ "$q" = "$margins" ] && file="$dir/margins.ppd"
    # (lpadmin warns that PPD drivers are deprecated; CUPS 2.4 still uses them)
    $SUDO lpadmin -p "$q" -E -v "cups-pdf:/$q" -P "$file" -o printer-error-policy=abort-job 2> >(grep -v deprecated >&2) \
      || unavailable "lpadmin cannot create the queue $q"
    echo "$q" >> "$dir/queues"
  done
  {
    printf 'QM_TEST_PRINTER=%q\n' "$plain"
    printf 'QM_TEST_PRINTER_OUT=%q\n' "$dir/out-$plain"
    printf 'QM_TEST_PRINTER_MARGINS=%q\n' "$margins"
    printf 'QM_TEST_PRINTER_MARGINS_OUT=%q\n' "$dir/out-$margins"
  } > "$env_file"
  echo "test-printer: queues $plain and $margins ready"
}

stop() {
  local SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  if [ -f "$dir/queues" ]; then
    while read -r q; do
      $SUDO lpadmin -x "$q" 2>/dev/null
      $SUDO rm -f "$conf_dir/cups-pdf-$q.conf"
    done < "$dir/queues"
    rm -f "$dir/queues"
  fi
  if [ -f "$dir/started-cupsd" ]; then
    local pid
    pid=$(cat /run/cups/cupsd.pid 2>/dev/null || pgrep -x cupsd | head -1)
    [ -n "$pid" ] && $SUDO kill "$pid"
    rm -f "$dir/started-cupsd"
  fi
  rm -f "$env_file"
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
