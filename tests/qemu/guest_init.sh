#!/bin/sh
# /init of the qemu guest (tests/qemu/run.sh): loads the parport drivers one
# by one and runs vornix-cli and vornix-ppdev-check against the real kernel
# at each step. Each result is one "CHECK name ok|FAIL ..." line on the
# console; the host reads them.
/bin/busybox --install -s /bin 2>/dev/null
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mkdir -p /tmp
echo "user:x:1000:1000::/tmp:/bin/sh" >/etc/passwd
echo "root:x:0:0::/:/bin/sh" >>/etc/passwd
echo "lp:x:7:" >/etc/group

check() {  # check NAME TEXT-TO-FIND OUTPUT
  if printf '%s\n' "$3" | grep -qF -- "$2"; then
    echo "CHECK $1 ok"
  else
    echo "CHECK $1 FAIL: wanted \"$2\" in:"
    printf '%s\n' "$3" | sed 's/^/    | /'
  fi
}
load() {
  if insmod "/lib/modules/$1.ko"; then echo "CHECK insmod-$1 ok"; else echo "CHECK insmod-$1 FAIL"; fi
}
now() { cut -d' ' -f1 /proc/uptime; }

echo "GUEST-START $(uname -r)"
out=$(vornix-cli ports 2>&1)
check no-parport "the parallel-port drivers are not loaded" "$out"

load parport
load parport_pc
echo "proc: base-addr $(cat /proc/sys/dev/parport/parport0/base-addr | tr '\t' ' ') modes $(cat /proc/sys/dev/parport/parport0/modes)"
out=$(vornix-cli --lpt=1 serial 2>&1)
check parport-pc-without-ppdev "/dev/parport0 does not exist, so LPT1 cannot be used: load the ppdev module" "$out"

load ppdev
out=$(vornix-cli ports 2>&1)
echo "--- vornix-cli ports"; printf '%s\n' "$out"; echo "---"
check ports-lists-lpt1 "LPT1: parport0, /dev/parport0, base 0x378, modes PCSPP,TRISTATE" "$out"
check ports-no-programmer "programmer: no programmer answers" "$out"
out=$(vornix-cli --json ports 2>&1)
echo "--- vornix-cli --json ports"; printf '%s\n' "$out"; echo "---"
check ports-json '"lpt":1,"parport":0,"device":"/dev/parport0","base":"0x378","modes":["PCSPP","TRISTATE"]' "$out"

vornix-ppdev-check roundtrip

t0=$(now)
out=$(vornix-cli --lpt=1 serial 2>&1; echo "exit $?")
t1=$(now)
echo "--- vornix-cli --lpt=1 serial ($t0 s to $t1 s of uptime)"; printf '%s\n' "$out"; echo "---"
check serial-no-programmer "The programmer did not answer on LPT1." "$out"
check serial-exit-3 "exit 3" "$out"

out=$(su -s /bin/sh user -c "vornix-cli --lpt=1 serial" 2>&1)
echo "--- vornix-cli --lpt=1 serial as a user without access"; printf '%s\n' "$out"; echo "---"
check no-permission "No permission to open /dev/parport0 (LPT1): the user needs read and write access to it, usually by membership of the lp group" "$out"
out=$(su -s /bin/sh user -c "vornix-cli ports" 2>&1)
check ports-no-permission "cannot be used: No permission to open /dev/parport0" "$out"
# The fix the message gives: the lp group.
chgrp lp /dev/parport0 && chmod 660 /dev/parport0
echo "lp:x:7:user" >/etc/group
out=$(su -s /bin/sh user -c "vornix-cli --lpt=1 serial" 2>&1)
check lp-group-opens "The programmer did not answer on LPT1." "$out"

rm -f /tmp/held
vornix-ppdev-check hold /tmp/held &
holder=$!
i=0
while [ ! -e /tmp/held ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
out=$(vornix-cli --lpt=1 serial 2>&1)
echo "--- vornix-cli --lpt=1 serial while another program holds the port"; printf '%s\n' "$out"; echo "---"
check held-by-another-program "LPT1 (/dev/parport0) is in use by another program" "$out"
out=$(vornix-cli ports 2>&1)
check ports-shows-holder "holds it now" "$out"
rm -f /tmp/held
wait $holder

load lp
out=$(vornix-cli ports 2>&1)
echo "--- vornix-cli ports with lp loaded"; printf '%s\n' "$out"; echo "---"
check ports-lists-lp "drivers: lp" "$out"
out=$(vornix-cli --lpt=1 serial 2>&1)
check claim-beside-lp "The programmer did not answer on LPT1." "$out"

echo "GUEST-DONE"
poweroff -f
