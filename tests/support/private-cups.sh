#!/usr/bin/env bash
# A print service of the test's own: cupsd on a socket in FOLDER, with two
# PDF printer queues (CUPS-PDF) whose default papers are A4 and Letter, and
# their PDFs landing in FOLDER/out. The machine's own CUPS is not touched.
#   private-cups.sh start FOLDER   exits 77 saying why when it cannot be had
#   private-cups.sh stop FOLDER
# Then CUPS_SERVER=FOLDER/cups.sock reaches it.
set -euo pipefail
action=$1
folder=$(realpath "$2")
# One CUPS-PDF setting per folder, so that tests running at once keep apart.
instance="lumisplit-$(printf %s "$folder" | md5sum | cut -c1-12)"
instance_conf="/etc/cups/cups-pdf-$instance.conf"

cannot() { echo "private CUPS: $*" >&2; exit 77; }

if [ "$action" = stop ]; then
    if [ -f "$folder/cupsd.pid" ]; then
        kill "$(cat "$folder/cupsd.pid")" 2>/dev/null || true
    fi
    rm -f "$instance_conf"
    exit 0
fi

command -v cupsd >/dev/null || cannot "cupsd not found (Debian package cups)"
command -v lpadmin >/dev/null || cannot "lpadmin not found (Debian package cups-client)"
[ -x /usr/lib/cups/backend/cups-pdf ] || cannot "the CUPS-PDF backend is missing (Debian package printer-driver-cups-pdf)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || cannot "$ppd is missing (Debian package printer-driver-cups-pdf)"
# CUPS-PDF runs as root and reads its settings only from /etc/cups.
[ "$(id -u)" -eq 0 ] || cannot "CUPS-PDF needs the test to run as root"
[ -w /etc/cups ] || cannot "/etc/cups is not writable"
id lp >/dev/null 2>&1 || cannot "there is no user lp for cupsd's filters"

mkdir -p "$folder"/{etc,spool/tmp,spool/cups-pdf,cache,state,log,out}
# cupsd's filters run as lp and must reach the spool through the folder.
chmod 755 "$folder"
chmod 1777 "$folder/spool/tmp"
cat >"$folder/etc/cupsd.conf" <<CONF
Listen $folder/cups.sock
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$folder/etc/cups-files.conf" <<CONF
ServerRoot $folder/etc
RequestRoot $folder/spool
TempDir $folder/spool/tmp
CacheDir $folder/cache
StateDir $folder/state
ErrorLog $folder/log/error_log
AccessLog $folder/log/access_log
PageLog $folder/log/page_log
User lp
Group lp
SystemGroup root
CONF
cat >"$instance_conf" <<CONF
Out $folder/out
AnonDirName $folder/out
Spool $folder/spool/cups-pdf
Log $folder/log
Grp root
CONF

cupsd -f -c "$folder/etc/cupsd.conf" -s "$folder/etc/cups-files.conf" \
    >"$folder/log/cupsd.out" 2>&1 &
echo $! >"$folder/cupsd.pid"
export CUPS_SERVER="$folder/cups.sock"
for _ in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.1
done
lpstat -r 2>/dev/null | grep -q "is running" ||
    cannot "cupsd did not start: $(tail -3 "$folder/log/error_log" "$folder/log/cupsd.out" 2>/dev/null)"

add_queue() { # name media
    lpadmin -p "$1" -E -v "cups-pdf:/$instance" -P "$ppd" -o "media-default=$2" 2>/dev/null ||
        cannot "lpadmin could not add the queue $1"
}
add_queue lumisplit-a4 iso_a4_210x297mm
add_queue lumisplit-letter na_letter_8.5x11in
