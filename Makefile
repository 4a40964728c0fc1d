# A thin front over the scripts and CMake.
.PHONY: run test dist clean

run:
	scripts/run.sh $(CODE)

test:
	scripts/test.sh

dist:
	scripts/setup.sh
	scripts/build.sh -DVEXA_BUILD_TESTS=OFF
	cmake --install build/win --prefix dist

clean:
	rm -rf build dist
